// Ordering the draw list, gathering its items into batches and laying the batches out.
#include "engine/render/BatchPlan.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace engine {
namespace {

// Turns a frame's draw list into batches in three steps: Build puts the items in layer order,
// BatchFor picks the gathering each one may join, and Emit copies the gathered items into one
// vertex array and one index array. A gathering holds item indices and boxes while planning, and
// becomes one or more finished batches. Only the first _gathered entries of _gathering belong to
// the current plan; later ones are leftovers kept for their storage. Build must therefore fill the
// gatherings completely before Emit reads them.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// Rasterising snaps corners and covers pixels whose centres fall inside; a pixel's margin
// round each box keeps two items that could touch one pixel counted as overlapping.
constexpr float kMargin = 1.0f;

}  // namespace

void BatchPlan::Box::Grow(const Box& other) {
    left = std::min(left, other.left);
    bottom = std::min(bottom, other.bottom);
    right = std::max(right, other.right);
    top = std::max(top, other.top);
}

// Walks from the newest gathering backwards. A match returns before its own boxes are tested,
// because the item is appended after them and still draws on top. The first pass looks at the last
// gathering, so up to 16 more can be reached behind it.
std::size_t BatchPlan::BatchFor(const DrawItem& item, const Box& box) const {
    std::size_t checked = 0;
    for (std::size_t back = 0; back < _gathered && back <= kLookBackBatches; ++back) {
        const Gathering& batch = _gathering[_gathered - 1 - back];
        if (batch.texture == item.texture && batch.clip == item.clip) {
            return _gathered - 1 - back;
        }
        // The item would be drawn before this batch: it must share no pixel with it.
        if (!batch.bounds.Overlaps(box)) {
            continue;
        }
        // Only gatherings whose bounds touch the box use up the item budget; the others cost one
        // test.
        checked += batch.boxes.size();
        if (checked > kLookBackItems) {
            return kNone;
        }
        for (const Box& other : batch.boxes) {
            if (other.Overlaps(box)) {
                return kNone;
            }
        }
    }
    return kNone;
}

void BatchPlan::Build(const DrawList& list) {
    const auto& items = list.Items();
    const auto& vertices = list.Vertices();
    _order.resize(items.size());
    std::iota(_order.begin(), _order.end(), 0u);
    // Walkers mostly submit in layer order already; only sort when they did not.
    const bool sorted =
        std::is_sorted(items.begin(), items.end(),
                       [](const DrawItem& a, const DrawItem& b) { return a.layer < b.layer; });
    if (!sorted) {
        // Stability matters: items of equal layer must keep their submission order.
        std::stable_sort(_order.begin(), _order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return items[a].layer < items[b].layer;
        });
    }

    _gathered = 0;
    for (std::uint32_t index : _order) {
        const DrawItem& item = items[index];
        if (item.vertexCount == 0) {
            continue;
        }
        // An inside-out box, so the first vertex sets all four sides.
        Box box{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (std::uint32_t v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) {
            box.Grow({vertices[v].x, vertices[v].y, vertices[v].x, vertices[v].y});
        }
        // Both boxes of a pair are grown, so items ending at x = 10 and starting at x = 12 meet at
        // 11 and count as overlapping.
        box = {box.left - kMargin, box.bottom - kMargin, box.right + kMargin, box.top + kMargin};
        std::size_t target = BatchFor(item, box);
        if (target == kNone) {
            if (_gathered == _gathering.size()) {
                _gathering.emplace_back();
            }
            Gathering& fresh = _gathering[_gathered];
            fresh.texture = item.texture;
            fresh.clip = item.clip;
            // A reused slot still holds the items of an earlier plan; clearing keeps its capacity.
            fresh.items.clear();
            fresh.boxes.clear();
            fresh.bounds = box;
            target = _gathered++;
        }
        Gathering& batch = _gathering[target];
        batch.items.push_back(index);
        batch.boxes.push_back(box);
        batch.bounds.Grow(box);
    }
    Emit(list);
}

void BatchPlan::Emit(const DrawList& list) {
    const auto& items = list.Items();
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    _vertices.reserve(vertices.size());
    _indices.reserve(indices.size());
    for (std::size_t g = 0; g < _gathered; ++g) {
        const Gathering& gathering = _gathering[g];
        Batch* batch = nullptr;
        std::uint32_t batchVertices = 0;
        for (std::uint32_t index : gathering.items) {
            const DrawItem& item = items[index];
            // One gathering may split here: 65,532 vertices plus a quad make exactly 65,536 and
            // stay, one vertex more starts a new batch. Build dropped items without vertices, so
            // batchVertices is at most 65,535 below and fits the 16-bit base.
            if (batch == nullptr || batchVertices + item.vertexCount > kMaxBatchVertices) {
                batch = &_batches.emplace_back();
                batch->texture = gathering.texture;
                batch->clip = gathering.clip;
                batch->opaque = item.opaque;
                batch->firstVertex = static_cast<std::uint32_t>(_vertices.size());
                batch->firstIndex = static_cast<std::uint32_t>(_indices.size());
                batchVertices = 0;
            }
            const auto base = static_cast<std::uint16_t>(batchVertices);
            _vertices.insert(_vertices.end(), vertices.begin() + item.firstVertex,
                             vertices.begin() + item.firstVertex + item.vertexCount);
            for (std::uint32_t i = 0; i < item.indexCount; ++i) {
                _indices.push_back(static_cast<std::uint16_t>(base + indices[item.firstIndex + i]));
            }
            batchVertices += item.vertexCount;
            batch->indexCount += item.indexCount;
            // A single item that is not opaque makes the whole batch blend.
            batch->opaque = batch->opaque && item.opaque;
        }
    }
}

}  // namespace engine
