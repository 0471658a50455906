// A line or block of text on a canvas: the string, font, size, colour and alignment in the
// object's rectangle. The text is drawn as given (callers upper-case it when they want that).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class Text : public Graphic {
  public:
    static constexpr int kDefaultFontSize = 14;

    /// The fields scene files may set: "text", "font", "fontSize", "alignment", "shrinkToFit",
    /// "color", "raycastTarget".
    static void DescribeFields(ComponentFields<Text>& fields);

    /// UTF-8.
    [[nodiscard]] const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// The font's resource path ("Fonts/Main"); empty for the renderer's default font.
    [[nodiscard]] const std::string& FontPath() const { return _font; }
    void SetFontPath(std::string path) { _font = std::move(path); }
    /// Canvas units (default 14). Must be positive (else logged).
    [[nodiscard]] int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    /// Where the text sits in the rectangle (default upper left).
    [[nodiscard]] TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    /// Drawn a little smaller (down to 85 % of its size) when its widest line is wider than its
    /// rectangle: a number that grows, or glyphs rounded up to whole pixels in a small window.
    /// Off by default: text then overflows its rectangle.
    [[nodiscard]] bool ShrinkToFit() const { return _shrinkToFit; }
    void SetShrinkToFit(bool shrink) { _shrinkToFit = shrink; }

  protected:
    void Awake() override;

  private:
    std::string _text;
    std::string _font;
    int _fontSize = kDefaultFontSize;
    TextAlignment _alignment = TextAlignment::UpperLeft;
    bool _shrinkToFit = false;
};

}  // namespace engine
