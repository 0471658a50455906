// Building the draw list: colour packing, texture table, quads and filled quads as vertices.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/FillGeometry.h"

namespace engine {
namespace {

// Stores shapes as final vertices and item-local indices, with small tables for textures and
// clipping that items refer to by index. Each Add method checks its input first, then calls
// BeginItem, which records where the item's data starts, then appends the data and sets the
// counts. Filled quads, polygons and meshes pass through MapPoint, which places unit-square points
// on the quad's corners. Clear empties all of it together, because the items' indices mean nothing
// without their tables.
std::uint8_t Channel(float value) {
    if (!(value > 0.0f)) {  // also NaN
        return 0;
    }
    // Limited to 1 before scaling, since converting a float too large for the byte is undefined.
    // Adding 0.5 rounds to nearest: 0.5 gives 128.
    return static_cast<std::uint8_t>(std::min(value, 1.0f) * 255.0f + 0.5f);
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

// A point of the quad's unit square (s across from the left, t up from the bottom) as a vertex.
Vertex MapPoint(const Quad& quad, Vec2 st, const Vertex& colour) {
    const auto& c = quad.corners;
    // Goes along the bottom edge and the top edge by s, then between those two points by t, so
    // rotated and skewed quads work too.
    const Vec2 p = Lerp(Lerp(c[0], c[1], st.x), Lerp(c[3], c[2], st.x), st.y);
    Vertex vertex = colour;
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.u = quad.uv.u0 + (quad.uv.u1 - quad.uv.u0) * st.x;
    vertex.v = quad.uv.v1 + (quad.uv.v0 - quad.uv.v1) * st.y;  // v0 is the top edge
    return vertex;
}

// Carries only the colour; callers fill in position and texture coordinates on copies of it.
Vertex ColourVertex(Color color) {
    Vertex vertex;
    vertex.r = Channel(color.r);
    vertex.g = Channel(color.g);
    vertex.b = Channel(color.b);
    vertex.a = Channel(color.a);
    return vertex;
}

// A bad fill is a caller's bug that would repeat every frame; one line says it.
void WarnOnce(bool& warned, const std::string& message) {
    // The flag is a static in the calling function, so the line appears once per run, not once per
    // list or frame.
    if (!warned) {
        warned = true;
        Log::Warning(message + " (reported once)");
    }
}

}  // namespace

Quad Quad::FromRect(float x, float y, float width, float height) {
    Quad quad;
    quad.corners = {Vec2{x, y}, Vec2{x + width, y}, Vec2{x + width, y + height},
                    Vec2{x, y + height}};
    return quad;
}

// Raw pointers work as keys because _textures holds a reference until Clear: no other texture can
// take the same address meanwhile. The first real texture gets index 1, as entry 0 is the null
// one. Runs of one texture skip the map.
std::uint32_t DrawList::TextureIndex(const std::shared_ptr<const Texture>& texture) {
    const Texture* key = texture.get();
    if (key == nullptr) {
        return 0;
    }
    if (key == _lastTexture) {
        return _lastTextureIndex;
    }
    auto [it, added] = _textureIndex.try_emplace(key, static_cast<std::uint32_t>(_textures.size()));
    if (added) {
        _textures.push_back(texture);
    }
    _lastTexture = key;
    _lastTextureIndex = it->second;
    return it->second;
}

// Call it before adding vertices or indices, since it takes the current array sizes as the item's
// start. The counts stay 0 until the caller sets them, and the reference holds only until the next
// item is added.
DrawItem& DrawList::BeginItem(int layer, const std::shared_ptr<const Texture>& texture,
                              const Vertex& colour) {
    DrawItem& item = _items.emplace_back();
    item.layer = layer;
    item.texture = TextureIndex(texture);
    // Judged on the rounded byte, so an alpha of 0.999 becomes 255 and counts as opaque.
    item.opaque = colour.a == 255 && (texture == nullptr || texture->Opaque());
    item.clip = _clipStack.empty() ? 0 : _clipStack.back();
    item.firstVertex = static_cast<std::uint32_t>(_vertices.size());
    item.firstIndex = static_cast<std::uint32_t>(_indices.size());
    return item;
}

void DrawList::AddQuad(const Quad& quad, const std::shared_ptr<const Texture>& texture) {
    const Vertex colour = ColourVertex(quad.color);
    DrawItem& item = BeginItem(quad.layer, texture, colour);
    const TextureUv& uv = quad.uv;
    // Corner order bottom-left, bottom-right, top-right, top-left; v0 is the top edge.
    const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
    const float vs[4] = {uv.v1, uv.v1, uv.v0, uv.v0};
    for (std::size_t i = 0; i < 4; ++i) {
        Vertex vertex = colour;
        vertex.x = quad.corners[i].x;
        vertex.y = quad.corners[i].y;
        vertex.u = us[i];
        vertex.v = vs[i];
        _vertices.push_back(vertex);
    }
    // Two triangles sharing the diagonal from bottom-left to top-right. BatchPlan adds the batch
    // offset later.
    _indices.insert(_indices.end(), {0, 1, 2, 0, 2, 3});
    item.vertexCount = 4;
    item.indexCount = 6;
}

void DrawList::AddFilledQuad(const Quad& quad, const std::shared_ptr<const Texture>& texture,
                             const Fill& fill) {
    static bool warnedAmount = false;
    static bool warnedOrigin = false;
    // Returning before BeginItem leaves no empty item in the list.
    if (std::isnan(fill.amount)) {
        WarnOnce(warnedAmount, "DrawList: fill amount is not a number; drawn as 0");
        return;
    }
    const int origins = fill.method == QuadFillMethod::Radial360 ? 4 : 2;
    if (fill.origin < 0 || fill.origin >= origins) {
        WarnOnce(warnedOrigin, "DrawList: fill origin " + std::to_string(fill.origin) +
                                   " is not one of 0.." + std::to_string(origins - 1) +
                                   "; using 0");
    }
    Fill checked = fill;
    if (fill.origin < 0 || fill.origin >= origins) {
        checked.origin = 0;
    }
    const FillShape shape = FillGeometry::Shape(checked);
    // An amount of 0 or less gives an empty shape, which ends here.
    if (shape.count < 3) {
        return;
    }
    const Vertex colour = ColourVertex(quad.color);
    DrawItem& item = BeginItem(quad.layer, texture, colour);
    for (int i = 0; i < shape.count; ++i) {
        _vertices.push_back(MapPoint(quad, shape.points[static_cast<std::size_t>(i)], colour));
    }
    // A fan around point 0. A radial fill of 0.25 has four points (centre, start, one corner, end)
    // and gives triangles 0-1-2 and 0-2-3, six indices.
    for (int i = 1; i + 1 < shape.count; ++i) {
        _indices.push_back(0);
        _indices.push_back(static_cast<std::uint16_t>(i));
        _indices.push_back(static_cast<std::uint16_t>(i + 1));
    }
    item.vertexCount = static_cast<std::uint16_t>(shape.count);
    item.indexCount = static_cast<std::uint16_t>((shape.count - 2) * 3);
}

void DrawList::AddPolygon(const Quad& quad, const std::shared_ptr<const Texture>& texture,
                          std::span<const Vec2> unitPoints) {
    if (unitPoints.size() < 3) {
        return;
    }
    // At the limit of 1024 points the fan needs 1022 * 3 = 3066 indices, well within the 16-bit
    // counts.
    if (unitPoints.size() > kMaxPolygonPoints) {
        static bool warned = false;
        WarnOnce(warned, "DrawList: polygon of " + std::to_string(unitPoints.size()) +
                             " points refused (at most " + std::to_string(kMaxPolygonPoints) + ")");
        return;
    }
    const Vertex colour = ColourVertex(quad.color);
    DrawItem& item = BeginItem(quad.layer, texture, colour);
    for (const Vec2 point : unitPoints) {
        _vertices.push_back(MapPoint(quad, point, colour));
    }
    const auto count = static_cast<std::uint16_t>(unitPoints.size());
    for (std::uint16_t i = 1; i + 1 < count; ++i) {
        _indices.push_back(0);
        _indices.push_back(i);
        _indices.push_back(static_cast<std::uint16_t>(i + 1));
    }
    item.vertexCount = count;
    item.indexCount = static_cast<std::uint16_t>((count - 2) * 3);
}

void DrawList::AddMesh(const Quad& quad, const std::shared_ptr<const Texture>& texture,
                       const UnitMesh& mesh) {
    if (mesh.indices.empty()) {
        return;
    }
    // An index past the mesh's own points would reach another item's vertices once the batch
    // offset is added. A mesh with indices but no points fails here too.
    const bool fits = mesh.points.size() <= kMaxPolygonPoints &&
                      std::all_of(mesh.indices.begin(), mesh.indices.end(),
                                  [&](std::uint16_t i) { return i < mesh.points.size(); });
    // indexCount has 16 bits, so a longer index list could not be recorded.
    if (!fits || mesh.indices.size() > UINT16_MAX) {
        static bool warned = false;
        WarnOnce(warned, "DrawList: mesh of " + std::to_string(mesh.points.size()) +
                             " points refused (an index past its points, or too many)");
        return;
    }
    const Vertex colour = ColourVertex(quad.color);
    DrawItem& item = BeginItem(quad.layer, texture, colour);
    for (const Vec2 point : mesh.points) {
        _vertices.push_back(MapPoint(quad, point, colour));
    }
    _indices.insert(_indices.end(), mesh.indices.begin(), mesh.indices.end());
    item.vertexCount = static_cast<std::uint16_t>(mesh.points.size());
    item.indexCount = static_cast<std::uint16_t>(mesh.indices.size());
}

bool DrawList::ChangesNoPixel(float opacity, float textureAlpha) {
    // Channel(opacity) / 255 * textureAlpha * 255 levels at most.
    return static_cast<float>(Channel(opacity)) * textureAlpha < 0.5f;
}

void DrawList::PushClip(const ClipRect& rect) {
    ClipRect clip{rect.x, rect.y, std::max(rect.width, 0), std::max(rect.height, 0)};
    if (!_clipStack.empty()) {
        // The top of the stack is already cut by all the clips around it, so intersecting with it
        // alone is enough.
        const ClipRect& outer = _clips[_clipStack.back()];
        const int left = std::max(clip.x, outer.x);
        const int bottom = std::max(clip.y, outer.y);
        const int right = std::min(clip.x + clip.width, outer.x + outer.width);
        const int top = std::min(clip.y + clip.height, outer.y + outer.height);
        // An outer clip from 0 to 100 and an inner one from 80 to 130 leave 80 to 100, width 20.
        // Rectangles that do not meet get size 0, not a negative one.
        clip = {left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)};
    }
    // Each push adds an entry, even for an equal rectangle. Batches compare clips by index, so
    // items under separate pushes do not share one.
    _clips.push_back(clip);
    _clipStack.push_back(static_cast<std::uint32_t>(_clips.size() - 1));
}

void DrawList::PopClip() {
    if (_clipStack.empty()) {
        Log::Warning("DrawList: PopClip without a PushClip ignored");
        return;
    }
    // Only the stack shrinks; the rectangle stays in _clips because items already added refer to
    // it.
    _clipStack.pop_back();
}

void DrawList::Clear() {
    _items.clear();
    _vertices.clear();
    _indices.clear();
    // Keeps the null entry 0 and releases the other textures. The map and the last-texture
    // shortcut must be reset with it, or a new texture at a reused address would get a stale
    // index.
    _textures.resize(1);
    _textureIndex.clear();
    _lastTexture = nullptr;
    _lastTextureIndex = 0;
    // Entry 0 stays, so the next clip pushed gets index 1 and never the value that means
    // unclipped.
    _clips.resize(1);
    _clipStack.clear();
}

}  // namespace engine
