// Glyphs of one TrueType font at one pixel size, rasterised on first use with stb_truetype and
// packed into atlas pages that the sprite batcher draws as ordinary textures.
//
// Design: each page keeps the glyphs' coverage, one byte a pixel; its texture is a square RGBA8
// picture, white with the coverage in alpha, so text tints through the vertex colour like any
// sprite (the windowed game frees that copy once it is on the GPU). Glyphs are packed on shelves
// with one clear pixel around each (linear filtering never bleeds a neighbour in). A page's Texture
// is rebuilt lazily when glyphs were added since the last PageTexture() call; the old Texture stays
// valid for whoever still holds it, so quads already in a draw list keep drawing correctly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/resources/FontResource.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"

namespace engine {

class GlyphAtlas {
  public:
    struct Glyph {
        /// Pixels from this glyph's pen position to the next one's.
        float advance = 0;
        /// The bitmap's top-left corner relative to the pen on the baseline, y up.
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        /// The atlas page holding the bitmap; -1 when there is nothing to draw (a space).
        int page = -1;
        TextureUv uv;
        int index = 0;  // the font's glyph index (0: the font's "missing" glyph)
    };

    /// An atlas for `font` with an em size of `pixelSize` pixels (1..512). Nullptr (logged,
    /// naming the font file) when the font is null, its bytes are not a font stb_truetype
    /// reads, or the size is refused.
    [[nodiscard]] static std::shared_ptr<GlyphAtlas> Create(
        std::shared_ptr<const FontResource> font, int pixelSize);
    /// Create() shared per font and size: the same font and size give the same atlas until
    /// ClearShared(). Failures are not cached.
    [[nodiscard]] static std::shared_ptr<GlyphAtlas> Shared(
        const std::shared_ptr<const FontResource>& font, int pixelSize);
    /// Forgets the shared atlases; atlases already handed out stay valid.
    static void ClearShared();

    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    [[nodiscard]] int PixelSize() const { return _pixelSize; }
    /// Pixels from the baseline up to the font's highest point.
    [[nodiscard]] float Ascent() const { return _ascent; }
    /// Pixels from the baseline down to the font's lowest point (negative).
    [[nodiscard]] float Descent() const { return _descent; }
    /// Pixels from one baseline to the next.
    [[nodiscard]] float LineHeight() const { return _lineHeight; }

    /// The glyph of `codepoint`, rasterised and packed on first use. A code point the font lacks
    /// gets the font's missing-glyph box. The reference is valid until the atlas is destroyed.
    const Glyph& Get(char32_t codepoint);
    /// Extra pixels between the pen positions of `left` and `right` (usually 0 or negative).
    /// Remembered per pair: the font's own lookup is the slowest part of setting text.
    [[nodiscard]] float Kerning(char32_t left, char32_t right);
    /// Atlas pages made so far.
    [[nodiscard]] int PageCount() const { return static_cast<int>(_pages.size()); }
    /// The texture of `page` with every glyph packed so far; null for a page that does not
    /// exist (logged).
    [[nodiscard]] std::shared_ptr<const Texture> PageTexture(int page);
    /// Side of every page in pixels.
    [[nodiscard]] int PageSize() const { return _pageSize; }

  private:
    struct FontInfo;
    struct Page {
        std::vector<std::uint8_t> coverage;  // one byte a pixel; the texture is built from it
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
        std::shared_ptr<const Texture> texture;
        bool dirty = true;
    };

    GlyphAtlas(std::shared_ptr<const FontResource> font, int pixelSize);
    bool Place(int width, int height, int& page, int& x, int& y);
    Page& AddPage();

    std::shared_ptr<const FontResource> _font;
    std::unique_ptr<FontInfo> _info;
    int _pixelSize = 0;
    int _pageSize = 0;
    float _scale = 0;
    float _ascent = 0;
    float _descent = 0;
    float _lineHeight = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<std::uint64_t, float> _kerning;  // (left << 32) | right
    std::vector<Page> _pages;
    bool _warnedTooLarge = false;
};

}  // namespace engine
