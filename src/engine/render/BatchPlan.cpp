// Ordering the draw list and cutting it into batches.
#include "engine/render/BatchPlan.h"

#include <algorithm>
#include <numeric>

namespace engine {

void BatchPlan::Build(const DrawList& list) {
    const auto& items = list.Items();
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    _order.resize(items.size());
    std::iota(_order.begin(), _order.end(), 0u);
    // Walkers mostly submit in layer order already; only sort when they did not.
    const bool sorted =
        std::is_sorted(items.begin(), items.end(),
                       [](const DrawItem& a, const DrawItem& b) { return a.layer < b.layer; });
    if (!sorted) {
        std::stable_sort(_order.begin(), _order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return items[a].layer < items[b].layer;
        });
    }

    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    _vertices.reserve(vertices.size());
    _indices.reserve(indices.size());
    Batch* batch = nullptr;
    std::uint32_t batchVertices = 0;
    for (std::uint32_t index : _order) {
        const DrawItem& item = items[index];
        if (batch == nullptr || batch->texture != item.texture || batch->clip != item.clip ||
            batchVertices + item.vertexCount > kMaxBatchVertices) {
            batch = &_batches.emplace_back();
            batch->texture = item.texture;
            batch->clip = item.clip;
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
    }
}

}  // namespace engine
