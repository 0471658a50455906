// Line breaking, measuring and glyph quad emission.
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Utf.h"

namespace engine {
namespace {

// Sets text in two stages over decoded code points. BreakLines cuts the text into half-open ranges
// with their widths in atlas pixels; Measure sums these up into a size, while Emit scales and
// aligns them and adds the quads. Width, BreakLines and Emit all advance the same way, skipping
// carriage returns and kerning only between neighbours on one line. A change to one of them has to
// be made in the others, or the measured and drawn widths drift apart.
constexpr char32_t kNewLine = U'\n';
constexpr char32_t kReturn = U'\r';
constexpr char32_t kSpace = U' ';

}  // namespace

std::u32string TextLayout::Decode(std::string_view utf8) {
    const std::u16string units = Utf8ToUtf16(utf8);  // already replaces ill-formed input
    std::u32string points;
    points.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. The length test comes before the read of the second unit.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                             (static_cast<char32_t>(units[i + 1]) - 0xDC00));
            ++i;
        } else {
            points.push_back(unit);
        }
    }
    return points;
}

float TextLayout::Width(GlyphAtlas& atlas, const std::u32string& text, std::size_t begin,
                        std::size_t end) {
    float width = 0;
    // 0 means no character yet, so a line's first glyph gets no kerning.
    char32_t previous = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = text[i];
        if (c == kReturn) {
            continue;
        }
        if (previous != 0) {
            width += atlas.Kerning(previous, c);
        }
        width += atlas.Get(c).advance;
        previous = c;
    }
    return width;
}

std::vector<TextLayout::Line> TextLayout::BreakLines(GlyphAtlas& atlas, const std::u32string& text,
                                                     float wrapWidth) {
    std::vector<Line> lines;
    const bool wrap = wrapWidth > 0;
    std::size_t begin = 0;
    std::size_t lastSpace = std::u32string::npos;
    // The width of the line from `begin` through the last character seen, kept as the line
    // grows, so wrapping a long paragraph costs one pass and not one pass per character.
    float running = 0;
    char32_t previous = 0;
    // Runs one step past the end so that the last line is closed by the same branch as a new line.
    // For "\n" alone, step 0 pushes the range 0 to 0 and step 1 the range 1 to 1: two empty lines.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == kNewLine) {
            lines.push_back({begin, i, Width(atlas, text, begin, i)});
            begin = i + 1;
            lastSpace = std::u32string::npos;
            running = 0;
            previous = 0;
            continue;
        }
        if (!wrap || text[i] == kReturn) {
            continue;
        }
        const char32_t c = text[i];
        running += (previous != 0 ? atlas.Kerning(previous, c) : 0.0f) + atlas.Get(c).advance;
        previous = c;
        // A space never causes a break itself, so trailing spaces may hang past the wrap width.
        if (c == kSpace) {
            lastSpace = i;
            continue;
        }
        // Break at the last space once the line with this character would be too wide.
        if (lastSpace != std::u32string::npos && running > wrapWidth) {
            // The space broken at belongs to neither line. With glyphs 10 wide, no kerning and a
            // wrap width of 45, "ab cd" reaches 50 at the d: "ab" is pushed with width 20 and the
            // next line starts at index 3, again 20 wide.
            lines.push_back({begin, lastSpace, Width(atlas, text, begin, lastSpace)});
            begin = lastSpace + 1;
            // Until the new line meets a space of its own it cannot break, which is why a long
            // word overflows.
            lastSpace = std::u32string::npos;
            running = Width(atlas, text, begin, i + 1);  // the start of the next word only
        }
    }
    return lines;
}

TextSize TextLayout::Measure(GlyphAtlas& atlas, std::string_view utf8, float wrapWidth,
                             float lineSpacing) {
    if (utf8.empty()) {
        return {};
    }
    const std::u32string text = Decode(utf8);
    const std::vector<Line> lines = BreakLines(atlas, text, wrapWidth);
    TextSize size;
    for (const Line& line : lines) {
        size.width = std::max(size.width, line.width);
    }
    size.height = static_cast<float>(lines.size()) * atlas.LineHeight() * lineSpacing;
    return size;
}

int TextLayout::Emit(DrawList& list, GlyphAtlas& atlas, std::string_view utf8, const TextRect& rect,
                     const TextStyle& style) {
    const float scale = style.scale;
    // Written as a negation so that a NaN scale is refused too; the second test refuses infinity.
    if (utf8.empty() || !(scale > 0) || !std::isfinite(scale)) {
        return 0;
    }
    // On whole pixels only at the atlas's own size; a scaled text moves smoothly instead.
    const bool snap = scale == 1.0f;
    const auto place = [snap](float value) { return snap ? std::round(value) : value; };
    const std::u32string text = Decode(utf8);
    // Lines are broken in atlas pixels, so the width is divided by the scale: a rectangle 200 wide
    // at scale 2 wraps at 100.
    const std::vector<Line> lines = BreakLines(atlas, text, style.wrap ? rect.width / scale : 0);
    const float step = atlas.LineHeight() * style.lineSpacing * scale;
    const float blockHeight = static_cast<float>(lines.size()) * step;
    float blockTop = rect.y + rect.height;  // TextAlignY::Top
    if (style.alignY == TextAlignY::Middle) {
        // With y 0, a height of 100 and a block of 40, the top is 70 and the text fills 70 down to
        // 30.
        blockTop = rect.y + 0.5f * (rect.height + blockHeight);
    } else if (style.alignY == TextAlignY::Bottom) {
        blockTop = rect.y + blockHeight;
    }

    // Rasterise everything first, so each page's texture is built once with all the glyphs.
    for (const char32_t c : text) {
        (void)atlas.Get(c);
    }
    // Indexed by glyph.page below, so it is filled only after the loop above has requested every
    // glyph.
    std::vector<std::shared_ptr<const Texture>> pages;
    for (int page = 0; page < atlas.PageCount(); ++page) {
        pages.push_back(atlas.PageTexture(page));
    }

    int quads = 0;
    for (std::size_t number = 0; number < lines.size(); ++number) {
        const Line& line = lines[number];
        const float lineWidth = line.width * scale;
        float pen = rect.x;
        if (style.alignX == TextAlignX::Center) {
            pen = rect.x + 0.5f * (rect.width - lineWidth);
        } else if (style.alignX == TextAlignX::Right) {
            pen = rect.x + rect.width - lineWidth;
        }
        pen = place(pen);
        // Worked out from the line number and not from the line before, so rounding does not add
        // up down the block.
        const float baseline =
            place(blockTop - atlas.Ascent() * scale - static_cast<float>(number) * step);
        char32_t previous = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = text[i];
            if (c == kReturn) {
                continue;
            }
            if (previous != 0) {
                pen += atlas.Kerning(previous, c) * scale;
            }
            const GlyphAtlas::Glyph& glyph = atlas.Get(c);
            // A glyph without a page has no picture but still advances the pen.
            if (glyph.page >= 0) {
                // Only the drawn position is rounded; the pen keeps its fraction. Advances of 7.4
                // put glyphs at 0, 7 and 15, where a rounded pen would give 0, 7 and 14.
                const float left = place(pen) + static_cast<float>(glyph.left) * scale;
                const float top = baseline + static_cast<float>(glyph.top) * scale;
                const float height = static_cast<float>(glyph.height) * scale;
                Quad quad = Quad::FromRect(left, top - height,
                                           static_cast<float>(glyph.width) * scale, height);
                quad.uv = glyph.uv;
                quad.color = style.color;
                quad.layer = style.layer;
                list.AddQuad(quad, pages[static_cast<std::size_t>(glyph.page)]);
                ++quads;
            }
            pen += glyph.advance * scale;
            previous = c;
        }
    }
    return quads;
}

}  // namespace engine
