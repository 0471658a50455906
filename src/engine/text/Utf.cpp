// UTF-8 decoding with the Unicode "maximal subpart" replacement rule, and UTF-16 both ways.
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

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Calls `code` with each code point of `count` units read through `unit(k)`.
template <class Unit, class Code>
void DecodeUtf16(std::size_t count, Unit unit, Code code) {
    for (std::size_t k = 0; k < count; ++k) {
        const char16_t first = unit(k);
        if (IsHigh(first) && k + 1 < count && IsLow(unit(k + 1))) {
            code(0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) +
                 (static_cast<char32_t>(unit(k + 1)) - 0xDC00));
            ++k;
        } else if (IsHigh(first) || IsLow(first)) {
            code(kReplacement);
        } else {
            code(first);
        }
    }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        AppendUtf16(out, DecodeUtf8(utf8, i));
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3);
    DecodeUtf16(
        utf16.size(), [&](std::size_t k) { return utf16[k]; },
        [&](char32_t cp) { AppendUtf8(out, cp); });
    return out;
}

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view utf8) {
    const std::u16string units = Utf8ToUtf16(utf8);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    DecodeUtf16(
        bytes.size() / 2,
        [&](std::size_t k) {
            return static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
        },
        [&](char32_t cp) { AppendUtf8(out, cp); });
    return out;
}

std::size_t Utf8CodePointCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count) {
        DecodeUtf8(utf8, i);
    }
    return count;
}

}  // namespace engine
