// Font loading through stb_truetype, glyph rasterising, shelf packing and page textures.
#include "engine/render/GlyphAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/FontCheck.h"

namespace engine {

// Turns code points into packed bitmaps and metrics, on demand. Create checks the font bytes
// before stb_truetype parses them and derives the scale that converts font units to pixels. Get
// then looks up a glyph, has Place reserve a cell on the last page, rasterises into that page's
// coverage and marks it dirty; PageTexture later turns dirty coverage into a new texture. Glyphs
// and kerning pairs are cached for the atlas's life, so a texture fetched before a new glyph was
// added lacks that glyph and must be fetched again.
struct GlyphAtlas::FontInfo {
    stbtt_fontinfo font{};
};

namespace {

constexpr int kMaxPixelSize = 512;
constexpr int kPadding = 1;

// Keyed by the font's address, not its file, so two FontResource objects loaded from the same file
// get separate atlases.
std::map<std::pair<const FontResource*, int>, std::shared_ptr<GlyphAtlas>>& SharedAtlases() {
    static std::map<std::pair<const FontResource*, int>, std::shared_ptr<GlyphAtlas>> atlases;
    return atlases;
}

// Reads big-endian, the byte order of TrueType files. The caller must make sure that four bytes
// exist at this position.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

// stb_truetype trusts the offsets it reads; a cut or damaged file must not send it past the end.
// Checks that the table directory at `offset` and every table it lists lie inside the bytes.
bool TablesInside(const std::vector<std::uint8_t>& bytes, int offset) {
    if (offset < 0) {
        return false;
    }
    const auto start = static_cast<std::size_t>(offset);
    // The directory is a 12-byte header followed by 16 bytes per table: 10 tables at offset 0 need
    // 12 + 160 = 172 bytes. The header is checked first because the table count is read from it.
    if (start + 12 > bytes.size()) {
        return false;
    }
    const std::size_t tables = (std::size_t{bytes[start + 4]} << 8) | bytes[start + 5];
    if (start + 12 + tables * 16 > bytes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t entry = start + 12 + i * 16;
        // Widened to 64 bits so the sum below cannot wrap: offset 0xFFFFFFF0 plus length 0x20
        // would be 0x10 in 32 bits and pass the test.
        const std::uint64_t tableOffset = ReadU32(bytes, entry + 8);
        const std::uint64_t tableLength = ReadU32(bytes, entry + 12);
        if (tableOffset + tableLength > bytes.size()) {
            return false;
        }
    }
    return tables > 0;
}

std::string FontName(const FontResource& font) {
    // Built by appending: GCC 12 at -O3 warns falsely about "literal" + std::string.
    std::string name(1, '"');
    name += font.File().string();
    name += '"';
    return name;
}

}  // namespace

std::shared_ptr<GlyphAtlas> GlyphAtlas::Create(std::shared_ptr<const FontResource> font,
                                               int pixelSize) {
    if (!font) {
        Log::Error("GlyphAtlas: no font given");
        return nullptr;
    }
    if (pixelSize < 1 || pixelSize > kMaxPixelSize) {
        Log::Error("GlyphAtlas: font " + FontName(*font) + ": pixel size " +
                   std::to_string(pixelSize) + " refused (1.." + std::to_string(kMaxPixelSize) +
                   ")");
        return nullptr;
    }
    const auto& bytes = font->Bytes();
    // A font collection starts with a 12-byte header before its first offset.
    const int offset = bytes.size() < 16 ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    // The constructor is private, so make_shared cannot reach it. Until release() at the end, the
    // unique_ptr frees the half-built atlas on the failure return.
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas(font, pixelSize));
    const std::string problem = FontCheck::Problem(bytes);
    // The order matters: the short circuit keeps stbtt_InitFont from running unless both checks
    // passed, and TablesInside also rejects the offset -1 of input that is too short or not a
    // font. stb_truetype keeps a pointer into these bytes, which stay alive because the atlas
    // holds the font.
    if (!problem.empty() || !TablesInside(bytes, offset) ||
        stbtt_InitFont(&atlas->_info->font, bytes.data(), offset) == 0) {
        Log::Error("GlyphAtlas: font " + FontName(*font) + " is not a TrueType font it can read" +
                   (problem.empty() ? std::string() : " (" + problem + ")"));
        return nullptr;
    }
    // Kerning comes from the checked "kern" table; stb_truetype's GPOS reader trusts offsets
    // that FontCheck does not walk.
    atlas->_info->font.gpos = 0;
    const stbtt_fontinfo& info = atlas->_info->font;
    atlas->_scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    atlas->_ascent = static_cast<float>(ascent) * atlas->_scale;
    atlas->_descent = static_cast<float>(descent) * atlas->_scale;
    // Descent is negative in font units, so subtracting it adds its depth: 1900 - (-500) + 100
    // gives 2500 units, then scaled to pixels.
    atlas->_lineHeight = static_cast<float>(ascent - descent + lineGap) * atlas->_scale;
    return std::shared_ptr<GlyphAtlas>(atlas.release());
}

std::shared_ptr<GlyphAtlas> GlyphAtlas::Shared(const std::shared_ptr<const FontResource>& font,
                                               int pixelSize) {
    // The atlas holds its font, so the font's address cannot be reused while the entry lives.
    auto& atlases = SharedAtlases();
    const auto key = std::make_pair(font.get(), pixelSize);
    if (auto it = atlases.find(key); it != atlases.end()) {
        return it->second;
    }
    // A null font also ends up here: Create logs it and returns null, which is not stored, so each
    // such call tries and logs again.
    auto atlas = Create(font, pixelSize);
    if (atlas) {
        atlases.emplace(key, atlas);
    }
    return atlas;
}

void GlyphAtlas::ClearShared() {
    SharedAtlases().clear();
}

// Sizes up to 48 get 512-pixel pages and larger ones 1024. The page side is fixed here and serves
// as row stride and UV divisor for the atlas's whole life.
GlyphAtlas::GlyphAtlas(std::shared_ptr<const FontResource> font, int pixelSize)
    : _font(std::move(font)),
      _info(std::make_unique<FontInfo>()),
      _pixelSize(pixelSize),
      _pageSize(pixelSize > 48 ? 1024 : 512) {}

// Defined here, where FontInfo is complete; the unique_ptr to it could not be destroyed from the
// header.
GlyphAtlas::~GlyphAtlas() = default;

// Growing the vector can move the pages, so Page references taken earlier are invalid after this
// call. Callers use the returned reference or an index.
GlyphAtlas::Page& GlyphAtlas::AddPage() {
    Page& page = _pages.emplace_back();
    page.coverage.assign(static_cast<std::size_t>(_pageSize) * static_cast<std::size_t>(_pageSize),
                         0);
    return page;
}

// Reserves a cell of the glyph plus one pixel on each side and returns the inner corner. On an
// empty page a 10 x 12 glyph takes a 12 x 14 cell, lands at (1, 1) and leaves shelfX at 12 and
// shelfHeight at 14. Only the last page is tried, so gaps on earlier pages stay unused.
bool GlyphAtlas::Place(int width, int height, int& pageIndex, int& x, int& y) {
    const int w = width + 2 * kPadding;
    const int h = height + 2 * kPadding;
    if (w > _pageSize || h > _pageSize) {
        return false;
    }
    if (_pages.empty()) {
        AddPage();
    }
    Page* page = &_pages.back();
    if (page->shelfX + w > _pageSize) {  // next shelf
        page->shelfY += page->shelfHeight;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    // Checked after the shelf change, since moving down may be what runs out of room. A new page
    // starts at (0, 0), where the size test above guarantees a fit.
    if (page->shelfY + h > _pageSize) {  // next page
        page = &AddPage();
    }
    pageIndex = static_cast<int>(_pages.size()) - 1;
    x = page->shelfX + kPadding;
    y = page->shelfY + kPadding;
    page->shelfX += w;
    page->shelfHeight = std::max(page->shelfHeight, h);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codepoint) {
    if (auto it = _glyphs.find(codepoint); it != _glyphs.end()) {
        return it->second;
    }
    const stbtt_fontinfo& info = _info->font;
    Glyph glyph;
    glyph.index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    if (glyph.index < 0 || glyph.index >= info.numGlyphs) {
        glyph.index = 0;  // a character map may name glyphs the font does not have
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyph.index, &advance, &bearing);
    // For example, with 2048 units to the em at 32 px the scale is 1/64, so an advance of 1024
    // units becomes 16 pixels.
    glyph.advance = static_cast<float>(advance) * _scale;

    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyph.index, _scale, _scale, &x0, &y0, &x1, &y1);
    const int width = x1 - x0;
    const int height = y1 - y0;
    int pageIndex = -1;
    int px = 0;
    int py = 0;
    // An empty box, as for a space, skips packing and keeps page -1 while its advance still
    // counts.
    if (width > 0 && height > 0) {
        if (Place(width, height, pageIndex, px, py)) {
            Page& page = _pages[static_cast<std::size_t>(pageIndex)];
            // Straight into the page: its rows are the bitmap's stride.
            const std::size_t corner =
                static_cast<std::size_t>(py) * static_cast<std::size_t>(_pageSize) +
                static_cast<std::size_t>(px);
            stbtt_MakeGlyphBitmap(&info, page.coverage.data() + corner, width, height, _pageSize,
                                  _scale, _scale, glyph.index);
            page.dirty = true;
            const auto size = static_cast<float>(_pageSize);
            glyph.page = pageIndex;
            glyph.left = x0;
            glyph.top = -y0;  // stb_truetype's boxes grow downward from the baseline
            glyph.width = width;
            glyph.height = height;
            glyph.uv = {static_cast<float>(px) / size, static_cast<float>(py) / size,
                        static_cast<float>(px + width) / size,
                        static_cast<float>(py + height) / size};
        } else if (!_warnedTooLarge) {
            _warnedTooLarge = true;
            Log::Warning("GlyphAtlas: font " + FontName(*_font) + " at " +
                         std::to_string(_pixelSize) + " px: a glyph does not fit a " +
                         std::to_string(_pageSize) + " px page and is left out");
        }
    }
    // Glyphs that were empty or too large are stored too, so they are not tried again. Rehashing
    // an unordered_map leaves references to its elements valid, which callers of Get rely on.
    return _glyphs.emplace(codepoint, glyph).first->second;
}

float GlyphAtlas::Kerning(char32_t left, char32_t right) {
    // The left half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // The pair is ordered: A then V has a different key from V then A.
    const std::uint64_t key = (std::uint64_t{left} << 32) | std::uint64_t{right};
    if (auto it = _kerning.find(key); it != _kerning.end()) {
        return it->second;
    }
    // Get also rasterises a glyph not seen before, so asking for kerning can add a page or make
    // one dirty.
    const int a = Get(left).index;
    const int b = Get(right).index;
    const float kerning =
        static_cast<float>(stbtt_GetGlyphKernAdvance(&_info->font, a, b)) * _scale;
    _kerning.emplace(key, kerning);
    return kerning;
}

std::shared_ptr<const Texture> GlyphAtlas::PageTexture(int page) {
    if (page < 0 || page >= PageCount()) {
        Log::Error("GlyphAtlas: font " + FontName(*_font) + " has no page " + std::to_string(page));
        return nullptr;
    }
    Page& entry = _pages[static_cast<std::size_t>(page)];
    if (entry.dirty || !entry.texture) {
        // White, with the coverage as alpha, so text tints through the vertex colour.
        std::vector<std::uint8_t> pixels(entry.coverage.size() * 4u, 255);
        for (std::size_t i = 0; i < entry.coverage.size(); ++i) {
            pixels[i * 4u + 3u] = entry.coverage[i];
        }
        // A new object replaces the pointer instead of changing the old texture, whose holders
        // keep the picture they were given.
        entry.texture = std::make_shared<const Texture>(std::move(pixels), _pageSize, _pageSize,
                                                        _font->File().string() + "#" +
                                                            std::to_string(_pixelSize) + "px-page" +
                                                            std::to_string(page));
        entry.dirty = false;
    }
    return entry.texture;
}

}  // namespace engine
