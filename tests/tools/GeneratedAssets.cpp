// Test helpers for generated assets. The reference scan follows the scene file format: a
// sprite field is an object with exactly "sprite" (and maybe "atlas"), a sound field one with
// exactly "clip".
#include "GeneratedAssets.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace assetgen::test {
namespace {

namespace fs = std::filesystem;

// Matches an object that holds exactly these keys, each with a string value. Comparing the sizes
// first rules out extra members, so {"sprite": "a", "w": 1} matches neither {"sprite"} nor
// {"sprite", "atlas"}. The keys passed in must differ from one another for the count to be right.
bool OnlyStrings(const nlohmann::json& v, std::initializer_list<const char*> keys) {
    if (!v.is_object() || v.size() != keys.size()) {
        return false;
    }
    return std::all_of(keys.begin(), keys.end(),
                       [&v](const char* k) { return v.contains(k) && v[k].is_string(); });
}

// Depth-first search that appends to `out`. An object recognised as a reference is recorded and
// not entered; anything else is searched through its members or elements, the pointer growing by
// one "/key" or "/index" per level.
void Walk(const nlohmann::json& v, const std::string& pointer, const std::string& file,
          std::vector<Reference>& out) {
    if (OnlyStrings(v, {"sprite"}) || OnlyStrings(v, {"sprite", "atlas"})) {
        // A missing "atlas" becomes an empty string, which Unresolved takes as the sign to look
        // for a single sprite.
        out.push_back(
            {v.value("atlas", ""), v["sprite"].get<std::string>(), false, file + ": " + pointer});
        return;
    }
    if (OnlyStrings(v, {"clip"})) {
        out.push_back({"", v["clip"].get<std::string>(), true, file + ": " + pointer});
        return;
    }
    if (v.is_object()) {
        for (const auto& [key, child] : v.items()) {
            Walk(child, pointer + "/" + key, file, out);
        }
    } else if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            Walk(v[i], pointer + "/" + std::to_string(i), file, out);
        }
    }
}

// Reads four bytes, lowest first. Each byte is widened to unsigned before its shift, since a top
// byte of 128 or more shifted by 24 would not fit a signed int. The caller must make sure that at
// + 3 lies inside the vector.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Lowest byte first as well: the bytes 0x44 0xAC give 0xAC44, which is 44100.
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

std::vector<Reference> FindReferences(const nlohmann::json& document, const std::string& file) {
    std::vector<Reference> out;
    Walk(document, "", file, out);
    return out;
}

std::vector<Reference> FindReferencesUnder(const fs::path& folder) {
    std::vector<Reference> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path relative = fs::relative(entry.path(), folder);
        // Only the first component of the relative path is compared, so a folder named "CSV"
        // deeper down is still scanned.
        if (!entry.is_regular_file() || entry.path().extension() != ".json" ||
            *relative.begin() == "CSV") {
            continue;
        }
        std::ifstream in(entry.path());
        // With exceptions turned off, a syntax error yields a discarded value. It is recorded as a
        // reference of its own, so one broken file shows up under its path and the scan goes on.
        const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
        if (document.is_discarded()) {
            out.push_back({"", "(not JSON)", false, relative.generic_string()});
            continue;
        }
        const std::vector<Reference> found = FindReferences(document, relative.generic_string());
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

// The reference's fields choose the lookup: the sound flag first, then an empty atlas name for a
// single sprite, otherwise the atlas and the sprite in it. A missing atlas gets a message of its
// own, which also keeps the null pointer from being used below.
std::string Unresolved(engine::Resources& resources, const Reference& r) {
    if (r.sound) {
        return resources.LoadAudioClip(r.name) ? "" : "no sound \"" + r.name + "\"";
    }
    if (r.atlas.empty()) {
        return resources.LoadSprite(r.name) ? "" : "no sprite \"" + r.name + "\"";
    }
    const auto atlas = resources.LoadAtlas(r.atlas);
    if (!atlas) {
        return "no atlas \"" + r.atlas + "\"";
    }
    return atlas->GetSprite(r.name) ? ""
                                    : "atlas \"" + r.atlas + "\" has no sprite \"" + r.name + "\"";
}

double Pixels::Coverage() const {
    std::size_t covered = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. Two pixels
    // with alpha 127 and 128 give a coverage of 0.5.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        covered += rgba[i] >= 128 ? 1u : 0u;
    }
    return rgba.empty() ? 0.0 : static_cast<double>(covered) / static_cast<double>(rgba.size() / 4);
}

// Averages over all four channels, alpha included: a single pixel that differs by 40 in red alone
// gives 40 / 4 = 10. Empty pictures count as wholly different, even from each other, so a picture
// that failed to load cannot pass as a match.
double Pixels::Difference(const Pixels& other) const {
    if (width != other.width || height != other.height || rgba.empty()) {
        return 255.0;
    }
    double sum = 0;
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        sum += std::abs(static_cast<int>(rgba[i]) - static_cast<int>(other.rgba[i]));
    }
    return sum / static_cast<double>(rgba.size());
}

Pixels Pixels::Mirrored() const {
    Pixels out = *this;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                // Column x moves to width - 1 - x, so in a picture 4 wide column 0 lands in column
                // 3. The channels keep their order within the pixel. Reading from this picture and
                // writing to the copy keeps pixels from being overwritten before they are read.
                out.rgba[(static_cast<std::size_t>(y * width + (width - 1 - x))) * 4u +
                         static_cast<std::size_t>(c)] =
                    rgba[(static_cast<std::size_t>(y * width + x)) * 4u +
                         static_cast<std::size_t>(c)];
            }
        }
    }
    return out;
}

// Cuts the sprite's rectangle out of its texture row by row. The texture must exist and still hold
// its pixels in memory.
Pixels PixelsOf(const engine::Sprite& sprite) {
    const engine::PixelRect& r = sprite.Rect();
    const auto& texture = *sprite.GetTexture();
    const auto source = texture.Pixels();
    Pixels out{r.width, r.height, {}};
    out.rgba.reserve(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4u);
    for (int y = r.y; y < r.y + r.height; ++y) {
        const std::size_t row =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.Width());
        // Byte offset of the row's first texel: in a texture 100 wide, a rectangle at x 10, y 2
        // starts at texel 210, byte 840.
        const auto begin = source.begin() +
                           static_cast<std::ptrdiff_t>((row + static_cast<std::size_t>(r.x)) * 4u);
        out.rgba.insert(out.rgba.end(), begin, begin + static_cast<std::ptrdiff_t>(r.width) * 4);
    }
    return out;
}

std::optional<Wav> ReadWav(const std::vector<std::uint8_t>& b, std::string& error) {
    // 44 bytes is the smallest usual layout: 12 for the RIFF header, 24 for a 16-byte format chunk
    // with its header, and 8 for the data chunk's header.
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        error = "no RIFF/WAVE header";
        return std::nullopt;
    }
    Wav wav;
    int bits = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string tag(b.begin() + static_cast<std::ptrdiff_t>(at),
                              b.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // Checked before any of the body is read, because U16 and U32 do no bounds checks
        // themselves.
        if (body + size > b.size()) {
            error = "chunk \"" + tag + "\" runs past the end of the file";
            return std::nullopt;
        }
        if (tag == "fmt ") {
            if (size < 16 || U16(b, body) != 1) {
                error = "not PCM";
                return std::nullopt;
            }
            wav.channels = U16(b, body + 2);
            wav.sampleRate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
        } else if (tag == "data") {
            // `bits` stays 0 until a format chunk has been read, so this also turns down a data
            // chunk that comes first.
            if (bits != 16 || wav.channels < 1) {
                error = "expected 16-bit samples after a format chunk";
                return std::nullopt;
            }
            // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1. Channels stay
            // interleaved, and an odd last byte is left out.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(
                    static_cast<float>(static_cast<std::int16_t>(U16(b, body + i))) / 32768.0f);
            }
            return wav;
        }
        // Chunks are padded to an even length, and the padding byte is not counted in the size: a
        // 5-byte body at 44 puts the next chunk at 50.
        at = body + size + (size & 1u);
    }
    error = "no data chunk";
    return std::nullopt;
}

}  // namespace assetgen::test
