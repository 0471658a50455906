// Setting UTF-8 text in a glyph atlas: measuring, line breaking (new lines, optional wrapping at
// spaces) and alignment inside a rectangle, emitted as glyph quads into a draw list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {

enum class TextAlignX { Left, Center, Right };
enum class TextAlignY { Top, Middle, Bottom };

/// A rectangle in target pixels: bottom-left corner and size.
struct TextRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

struct TextStyle {
    TextAlignX alignX = TextAlignX::Left;
    TextAlignY alignY = TextAlignY::Top;
    Color color = Color::White();
    int layer = 0;
    /// Break lines at spaces so they fit the rectangle's width (a longer word still overflows).
    bool wrap = false;
    /// Distance between baselines as a multiple of the font's line height.
    float lineSpacing = 1;
    /// Target pixels per atlas pixel: text drawn larger or smaller than the atlas was made for
    /// (a text being scaled by its transform). 1 keeps glyphs on whole pixels; other values are
    /// for passing sizes and look slightly soft. Values that are not positive draw nothing.
    float scale = 1;
};

/// Width of the widest line and height of all lines, in pixels.
struct TextSize {
    float width = 0;
    float height = 0;
};

class TextLayout {
  public:
    /// The size `utf8` takes in `atlas`, wrapping at `wrapWidth` pixels when it is positive.
    /// The empty text measures 0 x 0; "\n" alone is two empty lines.
    [[nodiscard]] static TextSize Measure(GlyphAtlas& atlas, std::string_view utf8,
                                          float wrapWidth = 0, float lineSpacing = 1);
    /// Adds one quad per visible glyph of `utf8` aligned inside `rect` (text may overflow it; the
    /// caller clips if it must). Glyph positions are rounded to whole pixels so text stays
    /// sharp. Ill-formed UTF-8 shows U+FFFD. Returns how many quads were added.
    static int Emit(DrawList& list, GlyphAtlas& atlas, std::string_view utf8, const TextRect& rect,
                    const TextStyle& style);

    /// The code points of `utf8`; each ill-formed sequence becomes U+FFFD.
    [[nodiscard]] static std::u32string Decode(std::string_view utf8);

  private:
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0;
    };

    /// Widths are in atlas pixels.
    [[nodiscard]] static float Width(GlyphAtlas& atlas, const std::u32string& text,
                                     std::size_t begin, std::size_t end);
    /// `wrapWidth` in atlas pixels; 0 or less does not wrap.
    [[nodiscard]] static std::vector<Line> BreakLines(GlyphAtlas& atlas, const std::u32string& text,
                                                      float wrapWidth);
};

}  // namespace engine
