// One picture to draw: a named rectangle of a texture with a pivot (a whole image or an atlas
// entry).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/RingMesh.h"
#include "engine/resources/Texture.h"

namespace engine {

/// A rectangle in pixels, origin at the image's top-left corner, y growing downward.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// A size in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
};

/// Texture coordinates over the whole texture, 0..1; v = 0 is the texture's top row.
struct TextureUv {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
};

class Sprite {
  public:
    /// Shares `texture` (kept alive by the sprite). `rect` must lie inside the texture (a rect
    /// outside is logged and clipped). The pivot is 0..1 across the rect, measured from its
    /// bottom-left corner with y upward like world and canvas space; (0.5, 0.5) is the centre.
    Sprite(std::string name, std::shared_ptr<const Texture> texture, PixelRect rect,
           float pivotX = 0.5f, float pivotY = 0.5f);
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    /// The sprite's name: the atlas entry's name, or the image file's name without extension.
    [[nodiscard]] const std::string& Name() const { return _name; }
    /// The texture the sprite is cut from; shared with the other sprites of its atlas.
    [[nodiscard]] const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    /// The rectangle in the texture, in pixels from the texture's top-left.
    [[nodiscard]] const PixelRect& Rect() const { return _rect; }
    /// Horizontal pivot, 0 = left edge, 1 = right edge.
    [[nodiscard]] float PivotX() const { return _pivotX; }
    /// Vertical pivot, 0 = bottom edge, 1 = top edge.
    [[nodiscard]] float PivotY() const { return _pivotY; }
    /// Width in pixels (the rectangle's width).
    [[nodiscard]] int Width() const { return _rect.width; }
    /// Height in pixels (the rectangle's height).
    [[nodiscard]] int Height() const { return _rect.height; }
    /// Rows of clear pixels at the top of the rectangle, above the first row anything is drawn
    /// in (0 unless the atlas says so): where the picture's visible top lies.
    [[nodiscard]] int OpaqueTop() const { return _opaqueTop; }
    /// Sets it, kept within the rectangle's height (an atlas entry's "opaqueTop").
    void SetOpaqueTop(int rows);
    /// A convex outline in the rectangle's unit square ((0, 0) its bottom-left corner, (1, 1)
    /// its top-right) outside which the picture is clear, with room for filtering: drawing only
    /// inside it gives the same pixels for less work. Empty when the atlas gives none.
    [[nodiscard]] const std::vector<Vec2>& Outline() const { return _outline; }
    /// Sets it (an atlas entry's "outline"; the caller has checked it).
    void SetOutline(std::vector<Vec2> points);
    /// A convex polygon in the same unit square inside which every texel the filter can reach
    /// has an alpha of at most FaintAlpha(): drawn faintly enough, that part changes no pixel.
    /// Empty when the atlas gives none.
    [[nodiscard]] const std::vector<Vec2>& FaintInterior() const { return _faintInterior; }
    [[nodiscard]] float FaintAlpha() const { return _faintAlpha; }
    /// Sets them (an atlas entry's "faintInterior"; the caller has checked that the polygon is
    /// convex, anticlockwise and inside the outline).
    void SetFaintInterior(std::vector<Vec2> polygon, float alpha);
    /// The band between the outline (or the whole square) and the faint interior, as triangles:
    /// all of the sprite that can show when it is drawn faintly. Empty without a faint interior.
    [[nodiscard]] const UnitMesh& Ring() const { return _ring; }
    /// The size an image shows this sprite at when set to its native size, in pixels.
    [[nodiscard]] PixelSize NativeSize() const { return {_rect.width, _rect.height}; }
    /// The rectangle as texture coordinates of the whole texture (all 0 for an empty texture).
    [[nodiscard]] TextureUv Uv() const;

  private:
    std::string _name;
    std::shared_ptr<const Texture> _texture;
    PixelRect _rect;
    float _pivotX = 0.5f;
    float _pivotY = 0.5f;
    int _opaqueTop = 0;
    std::vector<Vec2> _outline;
    std::vector<Vec2> _faintInterior;
    float _faintAlpha = 1;
    UnitMesh _ring;
};

}  // namespace engine
