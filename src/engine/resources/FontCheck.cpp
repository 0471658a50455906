// Bounds checks of a TrueType font's tables, glyph by glyph.
#include "engine/resources/FontCheck.h"

#include <map>
#include <optional>
#include <vector>

namespace engine {
namespace {

// Walks a TrueType file the way a font reader would and returns the first problem found as text,
// or an empty string when all checks pass. The directory is read first and fills a map from tag to
// byte range, each range already known to lie inside the file. The later checks run in a fixed
// order and build on one another: the metrics give the glyph count and location format, these give
// the glyph locations, and those bound the outline checks. Reads go through unchecked big-endian
// accessors, so a length test has to come before them.
struct Table {
    std::size_t offset = 0;
    std::size_t length = 0;
};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    // Compares by subtraction because at + count could wrap round for huge values and pass. With
    // 100 bytes, at 96 and count 4 fits, while at 97 leaves room for 3 and fails.
    [[nodiscard]] bool Has(std::size_t at, std::size_t count) const {
        return at <= _bytes.size() && count <= _bytes.size() - at;
    }
    // Does no bounds check of its own: the caller must already know that both bytes exist. The
    // same holds for the other accessors.
    [[nodiscard]] std::uint32_t U16(std::size_t at) const {
        return (std::uint32_t{_bytes[at]} << 8) | _bytes[at + 1];
    }
    [[nodiscard]] std::int32_t S16(std::size_t at) const {
        // The cast to 16 bits brings the sign back, so 0xFFFF reads as -1. Glyph relies on this to
        // tell composite glyphs from simple ones.
        return static_cast<std::int16_t>(U16(at));
    }
    [[nodiscard]] std::uint32_t U32(std::size_t at) const { return (U16(at) << 16) | U16(at + 2); }
    [[nodiscard]] std::uint8_t Byte(std::size_t at) const { return _bytes[at]; }

  private:
    std::span<const std::uint8_t> _bytes;
};

class Checker {
  public:
    explicit Checker(std::span<const std::uint8_t> bytes) : _in(bytes) {}

    std::string Run() {
        if (std::string problem = Directory(); !problem.empty()) {
            return problem;
        }
        // Once these tags are known to be present, the checks below can look them up with
        // operator[] without inserting an empty table by accident.
        for (const char* tag : {"head", "maxp", "hhea", "hmtx", "cmap", "loca", "glyf"}) {
            if (!_tables.contains(tag)) {
                return std::string("table \"") + tag + "\" is missing";
            }
        }
        // The order matters: Metrics sets _glyphCount and _longLocations, Locations needs both to
        // fill _locations, and Glyphs reads its ranges from there. The first problem ends the run.
        for (auto check : {&Checker::Metrics, &Checker::Locations, &Checker::Glyphs,
                           &Checker::CharacterMap, &Checker::Kerning}) {
            if (std::string problem = (this->*check)(); !problem.empty()) {
                return problem;
            }
        }
        return {};
    }

  private:
    std::string Directory() {
        if (!_in.Has(0, 12)) {
            return "it is shorter than a font header";
        }
        std::size_t start = 0;
        if (_in.U32(0) == 0x74746366) {  // "ttcf": the first font of a collection
            if (!_in.Has(12, 4)) {
                return "the collection header is cut short";
            }
            // From here on the directory is found relative to start, but the table offsets in it
            // still count from the beginning of the file.
            start = _in.U32(12);
        }
        if (!_in.Has(start, 12)) {
            return "the table directory lies outside the file";
        }
        const std::uint32_t version = _in.U32(start);
        if (version != 0x00010000 && version != 0x74727565) {  // 1.0 or "true"
            return "it has no TrueType outlines";
        }
        const std::size_t count = _in.U16(start + 4);
        if (count == 0 || !_in.Has(start + 12, count * 16)) {
            return "the table directory lies outside the file";
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Entries are 16 bytes: tag, checksum, offset and length, four bytes each. The
            // checksum is not looked at.
            const std::size_t entry = start + 12 + i * 16;
            std::string tag;
            for (std::size_t k = 0; k < 4; ++k) {
                tag += static_cast<char>(_in.Byte(entry + k));
            }
            const Table table{_in.U32(entry + 8), _in.U32(entry + 12)};
            if (!_in.Has(table.offset, table.length)) {
                return "table \"" + tag + "\" lies outside the file";
            }
            // When a tag occurs twice, emplace keeps the first entry.
            _tables.emplace(tag, table);
        }
        return {};
    }

    std::string Metrics() {
        const Table head = _tables["head"];
        const Table maxp = _tables["maxp"];
        const Table hhea = _tables["hhea"];
        const Table hmtx = _tables["hmtx"];
        // These minimum lengths cover the fixed offsets read below: 50 in "head", 4 in "maxp" and
        // 34 in "hhea".
        if (head.length < 54 || maxp.length < 6 || hhea.length < 36) {
            return "table \"head\", \"maxp\" or \"hhea\" is cut short";
        }
        _longLocations = _in.U16(head.offset + 50);
        if (_longLocations > 1) {
            return "\"head\" gives an unknown location format";
        }
        _glyphCount = _in.U16(maxp.offset + 4);
        const std::size_t metrics = _in.U16(hhea.offset + 34);
        // Holding metrics to at most _glyphCount also keeps the subtraction in the next check from
        // wrapping below zero.
        if (_glyphCount == 0 || metrics == 0 || metrics > _glyphCount) {
            return "the glyph or metrics count is out of range";
        }
        // The first glyphs have a four-byte advance and bearing pair, the rest a two-byte bearing
        // alone. With 5 glyphs and 3 metrics that takes 3 * 4 + 2 * 2 = 16 bytes.
        if (hmtx.length < metrics * 4 + (_glyphCount - metrics) * 2) {
            return "table \"hmtx\" is shorter than its glyphs need";
        }
        return {};
    }

    std::string Locations() {
        const Table loca = _tables["loca"];
        const Table glyf = _tables["glyf"];
        const std::size_t width = _longLocations ? 4 : 2;
        // There is one entry more than there are glyphs, since a glyph ends where the next one
        // starts and the last needs an end too.
        if (loca.length < (_glyphCount + 1) * width) {
            return "table \"loca\" is shorter than its glyphs need";
        }
        _locations.resize(_glyphCount + 1);
        for (std::size_t g = 0; g <= _glyphCount; ++g) {
            const std::size_t at = loca.offset + g * width;
            // Short entries store half the offset, so a stored 100 means byte 200 of "glyf".
            _locations[g] = _longLocations ? _in.U32(at) : std::size_t{_in.U16(at)} * 2;
            // Entries may be equal, which marks an empty glyph, but must not fall. Glyph subtracts
            // neighbours to get a length and would otherwise wrap round.
            if (_locations[g] > glyf.length || (g > 0 && _locations[g] < _locations[g - 1])) {
                return "\"loca\" entry " + std::to_string(g) + " points outside \"glyf\"";
            }
        }
        return {};
    }

    std::string Glyphs() {
        _state.assign(_glyphCount, State::Unchecked);
        for (std::size_t g = 0; g < _glyphCount; ++g) {
            if (std::string problem = Glyph(g, 0); !problem.empty()) {
                return "glyph " + std::to_string(g) + ": " + problem;
            }
        }
        return {};
    }

    // Checking marks glyphs on the current path of composite parts, so meeting one again means a
    // loop. Good marks finished glyphs, so a part shared by many composites is walked once.
    enum class State : std::uint8_t { Unchecked, Checking, Good };

    std::string Glyph(std::size_t g, int depth) {
        if (_state[g] == State::Good) {
            return {};
        }
        if (_state[g] == State::Checking || depth > 16) {
            return "its composite parts refer back to it or nest too deep";
        }
        _state[g] = State::Checking;
        const std::size_t start = _tables["glyf"].offset + _locations[g];
        const std::size_t length = _locations[g + 1] - _locations[g];
        std::string problem;
        // A glyph of no bytes is valid and has no outline, as is usual for a space.
        if (length != 0) {
            if (length < 10) {
                problem = "it is shorter than its header";
            } else {
                const std::int32_t contours = _in.S16(start);
                problem = contours >= 0 ? Simple(start, length, static_cast<std::size_t>(contours))
                                        : Composite(start, length, depth);
            }
        }
        // Leaving Checking on both outcomes matters: a glyph still marked so would look like a
        // loop to the next composite using it.
        _state[g] = problem.empty() ? State::Good : State::Unchecked;
        return problem;
    }

    // Checks an outline glyph by adding up the bytes its points would take, without decoding
    // coordinates. The ten-byte header is known to be there, as Glyph has tested the length.
    std::string Simple(std::size_t start, std::size_t length, std::size_t contours) {
        const std::size_t end = start + length;
        std::size_t at = start + 10;
        if (contours == 0) {
            return {};
        }
        // The extra two bytes are the instruction length that follows the contour ends and is read
        // below.
        if (at + contours * 2 + 2 > end) {
            return "its contour ends lie outside it";
        }
        std::int64_t previous = -1;
        for (std::size_t c = 0; c < contours; ++c) {
            const std::int64_t last = _in.U16(at + c * 2);
            if (last <= previous) {
                return "its contour ends are not increasing";
            }
            previous = last;
        }
        // Contour ends are indices of last points, so ends 3 and 7 mean 8 points. The check for
        // rising ends makes the last one the largest.
        const std::size_t points = static_cast<std::size_t>(previous) + 1;
        at += contours * 2;
        // This may step past the end of the glyph. There is at least one point, so the flag loop
        // tests the position before anything is read there.
        at += 2 + _in.U16(at);  // instructions
        std::size_t xBytes = 0;
        std::size_t yBytes = 0;
        for (std::size_t p = 0; p < points;) {
            if (at >= end) {
                return "its point flags lie outside it";
            }
            const std::uint8_t flags = _in.Byte(at++);
            std::size_t repeat = 1;
            if ((flags & 8) != 0) {
                if (at >= end) {
                    return "its point flags lie outside it";
                }
                // Bit 8 says that the next byte counts further points with the same flags.
                repeat += _in.Byte(at++);
            }
            // A coordinate takes one byte when its short bit is set, none when it repeats the
            // previous value, and two otherwise. Flags 10 with repeat byte 3 cover 4 points: 4
            // bytes of x and 8 of y.
            const std::size_t x = (flags & 2) != 0 ? 1 : ((flags & 16) != 0 ? 0 : 2);
            const std::size_t y = (flags & 4) != 0 ? 1 : ((flags & 32) != 0 ? 0 : 2);
            xBytes += x * repeat;
            yBytes += y * repeat;
            p += repeat;
        }
        if (at + xBytes + yBytes > end) {
            return "its point coordinates lie outside it";
        }
        return {};
    }

    // Steps through the part records and checks the glyph each one names through Glyph, which
    // calls back here for nested composites. A record takes at least six bytes, so the loop must
    // reach the end of the glyph even if the flag for more parts stays set.
    std::string Composite(std::size_t start, std::size_t length, int depth) {
        const std::size_t end = start + length;
        std::size_t at = start + 10;
        for (;;) {
            if (at + 4 > end) {
                return "a composite part lies outside it";
            }
            const std::uint32_t flags = _in.U16(at);
            const std::size_t part = _in.U16(at + 2);
            if ((flags & 2) == 0) {
                return "a composite part is placed by matching points, which is not supported";
            }
            // The record size depends on its flags: offsets as words or bytes, then no scale, one,
            // two or a full matrix of four. Flags 0x2B give 4 + 4 + 2 = 10 bytes, with another
            // part following.
            at += 4 + ((flags & 1) != 0 ? 4 : 2);
            at += (flags & 8) != 0 ? 2 : (flags & 0x40) != 0 ? 4 : (flags & 0x80) != 0 ? 8 : 0;
            if (at > end) {
                return "a composite part lies outside it";
            }
            // Must come before the call to Glyph, which indexes _state and _locations with this
            // number unchecked.
            if (part >= _glyphCount) {
                return "a composite part names glyph " + std::to_string(part) + " beyond the last";
            }
            if (std::string problem = Glyph(part, depth + 1); !problem.empty()) {
                return "its part " + std::to_string(part) + ": " + problem;
            }
            if ((flags & 0x20) == 0) {
                return {};
            }
        }
    }

    std::string CharacterMap() {
        const Table cmap = _tables["cmap"];
        // The first test guards the second, which already reads the subtable count from the table.
        if (cmap.length < 4 || cmap.length < 4 + std::size_t{_in.U16(cmap.offset + 2)} * 8) {
            return "table \"cmap\" is cut short";
        }
        const std::size_t count = _in.U16(cmap.offset + 2);
        for (std::size_t i = 0; i < count; ++i) {
            // Subtable offsets count from the start of "cmap", not of the file.
            const std::size_t sub = _in.U32(cmap.offset + 4 + i * 8 + 4);
            if (std::string problem = CharacterSubtable(cmap, sub); !problem.empty()) {
                return "\"cmap\" subtable " + std::to_string(i) + ": " + problem;
            }
        }
        return {};
    }

    std::string CharacterSubtable(const Table& cmap, std::size_t sub) {
        if (sub + 4 > cmap.length) {
            return "it lies outside the table";
        }
        const std::size_t at = cmap.offset + sub;
        // Room runs to the end of the whole table; the length a subtable states for itself is not
        // used.
        const std::size_t room = cmap.length - sub;
        const std::uint32_t format = _in.U16(at);
        switch (format) {
            case 0:
                // Six bytes of header and one byte for each of 256 characters.
                return room >= 262 ? "" : "it is cut short";
            case 6:
                return room >= 10 && room >= 10 + std::size_t{_in.U16(at + 8)} * 2
                           ? ""
                           : "it is cut short";
            case 12:
            case 13:
                // Groups take 12 bytes after a 16-byte header. Dividing the room, not multiplying
                // the 32-bit group count, rules out overflow.
                return room >= 16 && (room - 16) / 12 >= _in.U32(at + 12) ? "" : "it is cut short";
            case 4:
                return SegmentMap(at, room);
            default:
                return {};  // formats the reader does not use
        }
    }

    std::string SegmentMap(std::size_t at, std::size_t room) {
        if (room < 14) {
            return "it is cut short";
        }
        const std::size_t segments = _in.U16(at + 6) / 2;
        // A 14-byte header, a two-byte pad and four arrays of two bytes per segment.
        if (segments == 0 || room < 16 + segments * 8) {
            return "it is cut short";
        }
        // The reader's binary search trusts these three fields.
        std::size_t range = 2;
        std::size_t selector = 0;
        // Finds the largest power of two not above the segment count, doubled, and its exponent.
        // For 5 segments, range goes 2, 4, 8 and selector ends at 2, leaving a range shift of 10 -
        // 8 = 2.
        while (range * 2 <= segments * 2) {
            range *= 2;
            ++selector;
        }
        if (_in.U16(at + 8) != range || _in.U16(at + 10) != selector ||
            _in.U16(at + 12) != segments * 2 - range) {
            return "its search fields do not match its segment count";
        }
        const std::size_t ends = at + 14;
        const std::size_t starts = ends + segments * 2 + 2;
        const std::size_t rangeOffsets = starts + segments * 4;
        std::uint32_t previousEnd = 0;
        for (std::size_t s = 0; s < segments; ++s) {
            const std::uint32_t first = _in.U16(starts + s * 2);
            const std::uint32_t last = _in.U16(ends + s * 2);
            // Segments must rise without overlapping, as a binary search over their ends needs.
            if (last < first || (s > 0 && last <= previousEnd)) {
                return "its segments are not in order";
            }
            previousEnd = last;
            const std::size_t offset = _in.U16(rangeOffsets + s * 2);
            if (offset != 0) {
                // A range offset counts from its own position in the array. The last character of
                // the segment reaches furthest, so testing its entry covers the others.
                const std::size_t lastEntry = rangeOffsets + s * 2 + offset + (last - first) * 2;
                if (lastEntry + 2 > at + room) {
                    return "a segment's glyph list lies outside it";
                }
            }
        }
        return {};
    }

    std::string Kerning() {
        // Uses find because this table is optional, and a font without it passes.
        const auto found = _tables.find("kern");
        if (found == _tables.end()) {
            return {};
        }
        const Table kern = found->second;
        // The reader looks only at a first subtable of format 0 with its pair list.
        if (kern.length < 4 || _in.U16(kern.offset + 2) < 1) {
            return {};
        }
        if (kern.length < 18) {
            return "table \"kern\" is cut short";
        }
        const std::size_t pairs = _in.U16(kern.offset + 10);
        // Pairs start at byte 18, after the table and subtable headers, and take six bytes each:
        // two glyphs and a value.
        return kern.length >= 18 + pairs * 6 ? "" : "table \"kern\" is shorter than its pairs";
    }

    Reader _in;
    std::map<std::string, Table> _tables;
    std::size_t _glyphCount = 0;
    std::uint32_t _longLocations = 0;
    // Offsets into "glyf" in bytes, already doubled for the short format, with one closing entry
    // after the last glyph.
    std::vector<std::size_t> _locations;
    std::vector<State> _state;
};

}  // namespace

std::string FontCheck::Problem(std::span<const std::uint8_t> bytes) {
    Checker checker(bytes);
    return checker.Run();
}

}  // namespace engine
