// Integer and decimal parsing for table cells, without locale dependence.
#include "game/data/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/text/StringFormat.h"

namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only narrows the view, so the result still points into the caller's characters; text that is all
// white space comes back empty.
std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

// Digits are gathered without a sign, the sign is applied, and the range is tested last. `out` is
// written only on success, so a caller's value survives a failed parse.
bool TryParseInteger(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& out) {
    text = TrimWhite(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    // The magnitude is gathered unsigned so that the most negative value fits.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before multiplying, so magnitude never exceeds 2^63. With
        // 922337203685477580 gathered, a next digit 8 gives exactly 2^63 and passes, while a 9 is
        // refused.
        if (magnitude > (kLimit - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    std::int64_t value = 0;
    if (negative) {
        // 2^63 has no positive int64 counterpart to negate, so the minimum is produced directly;
        // the same magnitude without a minus sign is refused below.
        value = magnitude == kLimit ? std::numeric_limits<std::int64_t>::min()
                                    : -static_cast<std::int64_t>(magnitude);
    } else {
        if (magnitude == kLimit) {
            return false;
        }
        value = static_cast<std::int64_t>(magnitude);
    }
    if (value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

// The range is enforced before the cast, so narrowing loses nothing: "32767" is accepted, "32768"
// fails and leaves `out` alone.
bool TryParseInt16(std::string_view text, std::int16_t& out) {
    std::int64_t value = 0;
    if (!TryParseInteger(text, std::numeric_limits<std::int16_t>::min(),
                         std::numeric_limits<std::int16_t>::max(), value)) {
        return false;
    }
    out = static_cast<std::int16_t>(value);
    return true;
}

bool TryParseInt32(std::string_view text, std::int32_t& out) {
    std::int64_t value = 0;
    if (!TryParseInteger(text, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max(), value)) {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

bool TryParseInt64(std::string_view text, std::int64_t& out) {
    return TryParseInteger(text, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max(), out);
}

// Checks the syntax by hand while building `clean`, because from_chars accepts neither a leading
// '+' nor group commas. The digit counts kept along the way decide between infinity and zero when
// the conversion runs out of range.
bool TryParseFloat(std::string_view text, float& out) {
    text = TrimWhite(text);
    std::size_t at = 0;
    const auto more = [&] { return at < text.size(); };
    bool negative = false;
    if (more() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // The cleaned form handed to from_chars: digits, one point, a bounded exponent.
    std::string clean = negative ? "-" : "";
    std::size_t digits = 0;
    // Decimal position of the first non-zero digit, to tell overflow from underflow.
    long long leadExponent = 0;
    bool seenNonZero = false;
    long long integerDigitsAfterLead = 0;
    // Commas are dropped without checking group sizes, so "1,234" and "12,34" both read as 1234; a
    // comma before the first digit ends the loop and the text is refused.
    while (more() && (IsDigit(text[at]) || (text[at] == ',' && digits > 0))) {
        if (text[at] != ',') {
            clean += text[at];
            ++digits;
            if (text[at] != '0') {
                seenNonZero = true;
            }
            // Leading zeros are not counted: "0012" gives 2.
            if (seenNonZero) {
                ++integerDigitsAfterLead;
            }
        }
        ++at;
    }
    long long fractionZerosBeforeLead = 0;
    if (more() && text[at] == '.') {
        clean += '.';
        ++at;
        while (more() && IsDigit(text[at])) {
            clean += text[at];
            ++digits;
            if (!seenNonZero) {
                if (text[at] != '0') {
                    seenNonZero = true;
                } else {
                    ++fractionZerosBeforeLead;
                }
            }
            ++at;
        }
    }
    // Refuses a lone sign or point, while "5." and ".5" both pass.
    if (digits == 0) {
        return false;
    }
    long long exponent = 0;
    if (more() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t e = at + 1;
        bool expNegative = false;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
            expNegative = text[e] == '-';
            ++e;
        }
        // The exponent is consumed only when a digit follows. For "1e" or "1e+", `at` stays on the
        // 'e' and the leftover test below refuses the text.
        if (e < text.size() && IsDigit(text[e])) {
            while (e < text.size() && IsDigit(text[e])) {
                // Saturate: anything past a million is out of every float's range anyway.
                if (exponent < 1000000) {
                    exponent = exponent * 10 + (text[e] - '0');
                }
                ++e;
            }
            if (expNegative) {
                exponent = -exponent;
            }
            at = e;
            clean += 'e';
            clean += std::to_string(exponent);
        }
    }
    if (more()) {
        return false;
    }
    // Zero is settled here, whatever its exponent, because the lead position below means nothing
    // without a non-zero digit.
    if (!seenNonZero) {
        out = negative ? -0.0f : 0.0f;
        return true;
    }
    // Only the sign of this estimate matters, and only if both conversions fail. "1200e3" gives 4
    // + 3 = 7, "0.003" gives 0 - 2 = -2.
    leadExponent = integerDigitsAfterLead > 0 ? integerDigitsAfterLead + exponent
                                              : exponent - fractionZerosBeforeLead;
    const char* const first = clean.data();
    const char* const last = first + clean.size();
    float value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && ptr == last) {
        out = value;
        return true;
    }
    // Out of a float's range: a double tells a denormal from a plain underflow.
    const float huge = std::numeric_limits<float>::infinity();
    double wide = 0;
    auto [wptr, wec] = std::from_chars(first, last, wide);
    if (wec == std::errc() && wptr == last) {
        // "1e39" fits a double but no float, so it becomes infinity here; the test also keeps the
        // cast below within float range. "1e-40" is cast to a denormal.
        if (std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max())) {
            out = negative ? -huge : huge;
        } else {
            out = static_cast<float>(wide);
        }
        return true;
    }
    // Beyond even a double's range: "1e400" has lead 401 and gives infinity, "1e-400" has lead
    // -399 and gives zero. Both count as parsed, so callers get true.
    if (leadExponent > 0) {
        out = negative ? -huge : huge;
    } else {
        out = negative ? -0.0f : 0.0f;
    }
    return true;
}

std::string FloatText(float value) {
    return engine::FormatNumber(value, "");
}
