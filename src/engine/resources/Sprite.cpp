// Sprite construction (rectangle checked against its texture) and texture coordinates.
#include "engine/resources/Sprite.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Fits a sprite's rectangle to its texture and keeps its drawing hints in step with one another.
// The constructor settles the rectangle, which SetOpaqueTop and Uv then read. Both polygon setters
// end in SetFaintInterior, which rebuilds the triangle band, so a new outline never leaves a band
// cut for the old one.
Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture, PixelRect rect,
               float pivotX, float pivotY)
    : _name(std::move(name)), _texture(std::move(texture)), _pivotX(pivotX), _pivotY(pivotY) {
    const int textureWidth = _texture ? _texture->Width() : 0;
    const int textureHeight = _texture ? _texture->Height() : 0;
    if (!_texture) {
        Log::Error("Sprite \"" + _name + "\": made without a texture");
    }
    // Clipping keeps later drawing inside the pixel buffer even when a caller got it wrong.
    PixelRect clipped;
    clipped.x = std::clamp(rect.x, 0, textureWidth);
    clipped.y = std::clamp(rect.y, 0, textureHeight);
    // The clipped corner comes first, so the room left is never negative: x 60 and width 10 in a
    // texture 64 wide give width 4.
    clipped.width = std::clamp(rect.width, 0, textureWidth - clipped.x);
    clipped.height = std::clamp(rect.height, 0, textureHeight - clipped.y);
    if (_texture && (clipped.x != rect.x || clipped.y != rect.y || clipped.width != rect.width ||
                     clipped.height != rect.height)) {
        Log::Error("Sprite \"" + _name + "\": rectangle lies outside its texture \"" +
                   _texture->File().string() + "\", clipped");
    }
    _rect = clipped;
}

void Sprite::SetOpaqueTop(int rows) {
    // One row always stays below the clear ones (at most 9 of 10); the inner max keeps the upper
    // bound at 0 for an empty rectangle.
    _opaqueTop = std::clamp(rows, 0, std::max(_rect.height - 1, 0));
}

void Sprite::SetOutline(std::vector<Vec2> points) {
    _outline = std::move(points);
    SetFaintInterior(std::move(_faintInterior), _faintAlpha);
}

void Sprite::SetFaintInterior(std::vector<Vec2> polygon, float alpha) {
    _faintInterior = std::move(polygon);
    _faintAlpha = alpha;
    _ring = {};
    if (_faintInterior.empty()) {
        return;
    }
    static const std::vector<Vec2> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Without a usable outline the band reaches to the whole unit square, listed anticlockwise
    // because RingMesh returns nothing for the other direction.
    _ring = RingMesh(_outline.size() >= 3 ? _outline : kSquare, _faintInterior);
    if (_ring.Empty()) {
        Log::Error("Sprite \"" + _name +
                   "\": its faint interior is not a convex polygon inside "
                   "its outline; drawn whole");
        // Clearing keeps polygon and band empty together, so a later SetOutline does not try the
        // refused polygon again.
        _faintInterior.clear();
    }
}

TextureUv Sprite::Uv() const {
    if (!_texture || _texture->Width() == 0 || _texture->Height() == 0) {
        return {};
    }
    const auto width = static_cast<float>(_texture->Width());
    const auto height = static_cast<float>(_texture->Height());
    return {static_cast<float>(_rect.x) / width, static_cast<float>(_rect.y) / height,
            static_cast<float>(_rect.x + _rect.width) / width,
            static_cast<float>(_rect.y + _rect.height) / height};
}

}  // namespace engine
