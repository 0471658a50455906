// One frame's drawing as a flat list of textured, coloured shapes in render-target pixels,
// ready for the sprite batcher: quads, partly filled quads (horizontal, vertical, radial).
//
// Design: every shape is stored at once as final vertices and item-local indices, so the batcher
// only copies memory. Items keep their layer and submission order; the batcher draws by layer,
// then by order of submission. Textures are held by shared pointer until the list is cleared, so
// a texture replaced during the frame (a glyph atlas that grew) still draws what was submitted.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"

namespace engine {

/// One vertex as the GPU reads it: position in target pixels, texture coordinates, RGBA8 colour.
struct Vertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

/// A quad to draw. Corners are in render-target pixels, origin at the bottom-left, in the order
/// bottom-left, bottom-right, top-right, top-left of the picture (any transform already applied).
struct Quad {
    std::array<Vec2, 4> corners{};
    /// The texture rectangle; v0 is the picture's top edge (as Sprite::Uv gives it).
    TextureUv uv{0, 0, 1, 1};
    /// Multiplied with the texture colour (straight alpha).
    Color color = Color::White();
    /// Lower layers draw first; equal layers draw in submission order.
    int layer = 0;

    /// The axis-aligned quad with bottom-left corner (x, y) and the given size in pixels.
    [[nodiscard]] static Quad FromRect(float x, float y, float width, float height);
};

/// The fills the draw list shapes itself (images describe theirs as a polygon: AddPolygon).
enum class QuadFillMethod { Horizontal, Vertical, Radial360 };

/// How much of a quad shows. Origins use the numbering images use: Horizontal 0 = left, 1 = right;
/// Vertical 0 = bottom, 1 = top; Radial360 0 = bottom, 1 = right, 2 = top, 3 = left (the edge
/// centre the sweep starts from). A radial fill sweeps round the quad's centre, clockwise or not
/// as seen on screen; angles are measured in the quad's own square, so 0.25 is one quadrant.
struct Fill {
    QuadFillMethod method = QuadFillMethod::Horizontal;
    /// 0..1; values outside are clamped.
    float amount = 1;
    int origin = 0;
    bool clockwise = true;
};

/// A clipping rectangle in whole target pixels, origin bottom-left.
struct ClipRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const ClipRect&) const = default;
};

/// One shape of the list: its vertices and indices, layer, texture and clipping.
struct DrawItem {
    int layer = 0;
    std::uint32_t texture = 0;  // index into DrawList::Textures()
    std::uint32_t clip = 0;     // index into DrawList::Clips(); 0 draws unclipped
    std::uint32_t firstVertex = 0;
    std::uint32_t firstIndex = 0;
    std::uint16_t vertexCount = 0;
    std::uint16_t indexCount = 0;  // indices count from the item's first vertex
    /// Fully opaque wherever it draws (an opaque texture or none, and an opaque colour): drawing
    /// it without blending gives the same pixels.
    bool opaque = false;
};

class DrawList {
  public:
    /// Adds a quad. A null `texture` draws the plain colour.
    void AddQuad(const Quad& quad, const std::shared_ptr<const Texture>& texture);
    /// Adds the part of `quad` that `fill` shows (nothing for amount 0; a NaN amount or an
    /// unknown origin is logged and drawn as amount 0 / origin 0).
    void AddFilledQuad(const Quad& quad, const std::shared_ptr<const Texture>& texture,
                       const Fill& fill);
    /// Adds the part of `quad` inside a polygon given in the quad's unit square ((0, 0) its
    /// bottom-left corner, (1, 1) its top-right), drawn as a triangle fan around the first point
    /// (so the polygon must be star-shaped around it); texture coordinates follow the points.
    /// Fewer than 3 points draw nothing; more than kMaxPolygonPoints are refused (logged).
    void AddPolygon(const Quad& quad, const std::shared_ptr<const Texture>& texture,
                    std::span<const Vec2> unitPoints);
    static constexpr std::size_t kMaxPolygonPoints = 1024;
    /// Adds triangles over points in the quad's unit square (as AddPolygon maps them); indices
    /// count from the first point. A mesh with an index past its points is refused (logged).
    void AddMesh(const Quad& quad, const std::shared_ptr<const Texture>& texture,
                 const UnitMesh& mesh);
    /// True when texels of alpha at most `textureAlpha`, drawn with colour alpha `opacity`,
    /// change no pixel of an 8-bit target: blending moves a pixel by at most the source alpha
    /// (the colour's 8-bit alpha times the texel's) of 255 levels, and under half a level a
    /// correctly rounded blend leaves it as it was.
    [[nodiscard]] static bool ChangesNoPixel(float opacity, float textureAlpha);
    /// Clips the items added from now on to `rect` intersected with the clipping in force (a
    /// scroll view inside a scroll view shows the overlap). Pair with PopClip.
    void PushClip(const ClipRect& rect);
    /// Restores the clipping before the last PushClip; an unpaired call is logged and ignored.
    void PopClip();
    /// Forgets every item, the clipping and the textures.
    void Clear();

    [[nodiscard]] const std::vector<DrawItem>& Items() const { return _items; }
    [[nodiscard]] const std::vector<Vertex>& Vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<std::uint16_t>& Indices() const { return _indices; }
    /// The textures the items refer to; entry 0 is always null (plain colour).
    [[nodiscard]] const std::vector<std::shared_ptr<const Texture>>& Textures() const {
        return _textures;
    }
    /// The clipping rectangles the items refer to; entry 0 stands for no clipping.
    [[nodiscard]] const std::vector<ClipRect>& Clips() const { return _clips; }
    [[nodiscard]] bool Empty() const { return _items.empty(); }

  private:
    std::uint32_t TextureIndex(const std::shared_ptr<const Texture>& texture);
    /// Appends an item whose vertices and indices the caller adds next.
    DrawItem& BeginItem(int layer, const std::shared_ptr<const Texture>& texture,
                        const Vertex& colour);

    std::vector<DrawItem> _items;
    std::vector<Vertex> _vertices;
    std::vector<std::uint16_t> _indices;
    std::vector<std::shared_ptr<const Texture>> _textures{nullptr};
    std::unordered_map<const Texture*, std::uint32_t> _textureIndex;
    const Texture* _lastTexture = nullptr;
    std::uint32_t _lastTextureIndex = 0;
    std::vector<ClipRect> _clips{ClipRect{}};
    std::vector<std::uint32_t> _clipStack;  // indices into _clips; empty: unclipped
};

}  // namespace engine
