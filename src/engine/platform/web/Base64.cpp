// Base64 without OpenSSL for the web build: the standard alphabet with '=' padding, the same
// strict decoding rules as the desktop's (white space ignored, nothing else outside the alphabet).
#include "engine/platform/Base64.h"

#include <array>

namespace engine {
namespace {

// Turns bytes into Base64 text and back by way of 24-bit groups, each holding three bytes or four
// 6-bit characters. Encoding indexes this alphabet directly and decoding uses a reverse table
// built from it, so the order of the characters here fixes both directions.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet: 'A' gives 0, '/' gives 63, and every other byte, '=' included, stays -1,
// which is why Decode handles padding before it looks a character up.
constexpr std::array<int, 256> Values() {
    std::array<int, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    return values;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Missing bytes count as zero bits: a lone 0x4D makes the group 0x4D0000, whose first two
        // 6-bit values, 19 and 16, give "TQ"; "==" then fills the places without input.
        const std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                    (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                    (left > 2 ? static_cast<std::uint32_t>(bytes[i + 2]) : 0);
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += left > 1 ? kAlphabet[group >> 6 & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    static constexpr std::array<int, 256> kValues = Values();
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!IsSpace(c)) {
            clean += c;
        }
    }
    // Counted after white space is gone, so line breaks do no harm. Text without its padding is
    // refused here, while empty text passes and yields an empty vector, not nullopt.
    if (clean.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(clean.size() / 4 * 3);
    for (std::size_t at = 0; at < clean.size(); at += 4) {
        const bool last = at + 4 == clean.size();
        int padding = 0;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = clean[at + k];
            if (c == '=') {
                // Only in the last two places of the last group, and nothing but '=' after it.
                if (!last || k < 2) {
                    return std::nullopt;
                }
                ++padding;
                // Padding still shifts, so the real bytes land in their usual places: "TQ==" ends
                // as 0x4D0000.
                group <<= 6;
                continue;
            }
            const int value = kValues[static_cast<unsigned char>(c)];
            if (value < 0 || padding > 0) {
                return std::nullopt;
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        // One '=' leaves two real bytes, two leave only the first.
        if (padding < 2) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return bytes;
}

}  // namespace engine
