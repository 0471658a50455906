// Base64 text of bytes and back (the standard alphabet with '=' padding, no line breaks), over
// OpenSSL's block coder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Neither call logs: what they carry is often secret (ciphertext, keys), so callers name their
// own failure.
class Base64 {
  public:
    /// The Base64 text of `bytes`, padded to a multiple of four characters.
    [[nodiscard]] static std::string Encode(std::span<const std::uint8_t> bytes);
    /// The Base64 text of the bytes of `bytes`.
    [[nodiscard]] static std::string Encode(std::string_view bytes);
    /// The bytes `text` encodes. ASCII white space (space, tab, CR, LF) is ignored anywhere;
    /// nullopt when another character is outside the alphabet, when '=' appears anywhere but
    /// in the last two places, or when the length is not a multiple of four.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
