// The byte layout of the player's save files: checksum, two random fillers, then the record's
// text as UTF-16LE scrambled with a key made from the checksum.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Layout (integers little-endian):
//   0  8  checksum: int64, the sum of the unscrambled payload's bytes taken as 0..255
//   8  4  filler: int32, random in [100000, 10000000), not read back
//  12  4  filler: a second such number
//  16  n  payload: the text as UTF-16LE without byte-order mark, each byte i XOR K[i mod |K|],
//         where K is the UTF-16LE bytes of the checksum's decimal text (452 -> "452").
// The same XOR unscrambles. The checksum is a guard against damage, not against tampering.
class SaveFileContainer {
  public:
    static constexpr std::size_t kHeaderSize = 16;
    static constexpr std::int32_t kFillerMin = 100000;
    static constexpr std::int32_t kFillerMax = 10000000;  // excluded

    /// The file bytes for `text` (UTF-8) with the given fillers.
    [[nodiscard]] static std::vector<std::uint8_t> Encode(std::string_view text,
                                                          std::int32_t filler1,
                                                          std::int32_t filler2);
    /// The file bytes for `text` with two fresh random fillers (from a generator of its own,
    /// so saving never moves the game's random sequence).
    [[nodiscard]] static std::vector<std::uint8_t> Encode(std::string_view text);

    /// The text (UTF-8) of a file's bytes, or nullopt when they are not a sound container: fewer
    /// than 16 bytes, a negative checksum, a payload of odd length or a checksum that does not
    /// match. `whyNot`, when given, receives the reason.
    [[nodiscard]] static std::optional<std::string> Decode(std::span<const std::uint8_t> bytes,
                                                           std::string* whyNot = nullptr);

    /// The sum of `bytes` as unsigned values.
    [[nodiscard]] static std::int64_t Checksum(std::span<const std::uint8_t> bytes);
    /// XORs `bytes` in place with the key of `checksum` (scrambles and unscrambles).
    static void Scramble(std::span<std::uint8_t> bytes, std::int64_t checksum);
};
