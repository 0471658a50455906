// Checks a TrueType font's tables before a rasteriser that trusts every offset reads them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Design: stb_truetype reads offsets and counts straight from the file, so a damaged font
// sends it outside the bytes (a SIGSEGV in stbtt_GetGlyphBox). This check walks everything
// the text renderer makes it read: the table directory, "head", "maxp", "hhea", "hmtx", every
// "loca" entry and the glyph it points to in "glyf" (contours, points, composite parts and
// their nesting), the "cmap" subtables of the formats it understands, and "kern". Anything
// outside its table, or out of order where the reader relies on order, makes the font refused.
// "GPOS" is not checked: the renderer takes its kerning from "kern" only.
class FontCheck {
  public:
    /// Why `bytes` are not a TrueType font the renderer can read safely; empty when they are.
    [[nodiscard]] static std::string Problem(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
