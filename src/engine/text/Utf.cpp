// UTF-8 decoding with the Unicode "maximal subpart" replacement rule, and UTF-16 both ways. Every
// conversion is one pass that writes into an output sized for the longest result its input can
// give, then cut to length: no growth and no call per character (save files are converted whole
// on every load and save).
#include "engine/text/Utf.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and moves `i` past it, or past the ill-formed bytes that stand
// for one U+FFFD. The allowed second-byte range depends on the lead byte; that is what rules out
// overlong forms, surrogates and values past U+10FFFF.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        ++i;
        return kReplacement;
    }
    std::size_t k = i + 1;
    for (int n = 1; n < length; ++n, ++k) {
        if (k >= text.size() || byte(k) < low || byte(k) > high) {
            i = k;  // the bytes so far are one bad subsequence; the failing byte starts anew
            return kReplacement;
        }
        value = (value << 6) | (byte(k) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    i = k;
    return value;
}

// Writes the UTF-16 units of `utf8` through `put`, one call per unit, and returns how many there
// were. ASCII, the bulk of saved text, takes the short path; every other byte goes through
// DecodeUtf8. There are never more units than bytes (a four-byte sequence makes two units, any
// other sequence or bad subsequence one), so callers can size their output by the input.
template <class Put>
std::size_t EncodeUtf16(std::string_view utf8, Put put) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t units = 0;
    for (std::size_t i = 0; i < size;) {
        if (bytes[i] < 0x80) {
            put(units++, bytes[i++]);
            continue;
        }
        char32_t cp = DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(units++, static_cast<char16_t>(0xD800 + (cp >> 10)));
            put(units++, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            put(units++, static_cast<char16_t>(cp));
        }
    }
    return units;
}

// Writes the UTF-8 bytes of `cp` at `out` and returns the place after them.
char* PutUtf8(char* out, char32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

bool IsHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The UTF-8 text of `count` units read through `unit(k)`. A unit makes at most three bytes (a
// surrogate pair four for its two units), so the text is sized by the units and cut to what was
// written.
template <class Unit>
std::string DecodeUtf16(std::size_t count, Unit unit) {
    std::string out(count * 3, '\0');
    char* const begin = out.data();
    char* end = begin;
    for (std::size_t k = 0; k < count; ++k) {
        const char16_t first = unit(k);
        if (first < 0x80) {
            *end++ = static_cast<char>(first);
            continue;
        }
        char32_t cp = first;
        if (IsHigh(first) && k + 1 < count && IsLow(unit(k + 1))) {
            cp = 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) +
                 (static_cast<char32_t>(unit(k + 1)) - 0xDC00);
            ++k;
        } else if (IsHigh(first) || IsLow(first)) {
            cp = kReplacement;
        }
        end = PutUtf8(end, cp);
    }
    out.resize(static_cast<std::size_t>(end - begin));
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out(utf8.size(), u'\0');
    char16_t* const units = out.data();
    out.resize(EncodeUtf16(utf8, [units](std::size_t k, char16_t unit) { units[k] = unit; }));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    return DecodeUtf16(utf16.size(), [utf16](std::size_t k) { return utf16[k]; });
}

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view utf8) {
    std::vector<std::uint8_t> out(utf8.size() * 2);
    std::uint8_t* const bytes = out.data();
    out.resize(2 * EncodeUtf16(utf8, [bytes](std::size_t k, char16_t unit) {
                   bytes[2 * k] = static_cast<std::uint8_t>(unit & 0xFF);
                   bytes[2 * k + 1] = static_cast<std::uint8_t>(unit >> 8);
               }));
    return out;
}

std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* const data = bytes.data();
    return DecodeUtf16(bytes.size() / 2, [data](std::size_t k) {
        return static_cast<char16_t>(data[2 * k] | (data[2 * k + 1] << 8));
    });
}

std::size_t Utf8CodePointCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count) {
        DecodeUtf8(utf8, i);
    }
    return count;
}

}  // namespace engine
