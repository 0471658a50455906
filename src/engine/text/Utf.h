// Conversions between UTF-8 (the engine's text) and UTF-16 (what saved data and some platform
// calls use). Ill-formed input never fails: each bad sequence becomes U+FFFD.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// UTF-8 to UTF-16 code units. Each maximal ill-formed subsequence (a stray continuation byte, a
/// truncated sequence, an overlong form, an encoded surrogate, a value past U+10FFFF) becomes
/// one U+FFFD, as the Unicode standard recommends.
[[nodiscard]] std::u16string Utf8ToUtf16(std::string_view utf8);

/// UTF-16 to UTF-8; a surrogate without its partner becomes U+FFFD.
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view utf16);

/// UTF-8 to UTF-16 little-endian bytes, without a byte-order mark.
[[nodiscard]] std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view utf8);

/// UTF-16 little-endian bytes to UTF-8; an odd final byte is dropped, a byte-order mark is kept
/// as U+FEFF like any other character.
[[nodiscard]] std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes);

/// How many code points `utf8` holds, counting each ill-formed subsequence as one.
[[nodiscard]] std::size_t Utf8CodePointCount(std::string_view utf8);

}  // namespace engine
