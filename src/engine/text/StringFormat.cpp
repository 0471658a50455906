// Composite formatting and number formats.
//
// Every number is first turned into a decimal digit string with a scale (value = 0.d1d2d3... x
// 10^scale), then rounded half away from zero at the position the format asks for, then laid
// out. Integers give their digits exactly. Floats give the digits .NET formats them from: the
// shortest text that reads back as the same value for the general and round-trip forms without
// a precision; the value correctly rounded to the type's precision (15 significant digits for a
// double, 7 for a float) for custom patterns; and every digit of the exact binary value for the
// other standard formats, so that "G17", "E3" or "F2" round the value itself, once. The layouts
// follow .NET's invariant culture, so texts written against String.Format read the same here;
// the custom layout (sections, '0' and '#' placeholders, grouping and scaling commas, '%' and
// per-mille scaling, literals) follows the rules documented for .NET custom numeric format
// strings.
#include "engine/text/StringFormat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/text/Utf.h"

namespace engine {
namespace {

// Widths and indexes past this are treated as typing mistakes rather than allocated.
constexpr int kMaxIndexOrWidth = 1'000'000;
// Significant digits below which the general format of a float never switches to an exponent:
// .NET's round-trip precision of double and float.
constexpr int kDoubleGeneralDigits = 17;
constexpr int kFloatGeneralDigits = 9;
// Significant digits a custom pattern starts from, as in .NET.
constexpr int kDoubleCustomDigits = 15;
constexpr int kFloatCustomDigits = 7;
// The most significant digits the exact decimal expansion of a double can have (a float's has at
// most 112).
constexpr int kExactDigits = 767;
// The per-mille sign U+2030 in UTF-8.
constexpr std::string_view kPerMille = "\xE2\x80\xB0";

struct Number {
    bool negative = false;
    bool isFloat = false;
    bool isSingle = false;
    std::string digits;  // significant digits without leading or trailing zeros; empty for 0
    int scale = 0;       // position of the decimal point relative to the first digit

    [[nodiscard]] int Count() const { return static_cast<int>(digits.size()); }
    [[nodiscard]] bool IsZero() const { return digits.empty(); }
};

void StripTrailingZeros(Number& number) {
    while (!number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
    }
    if (number.digits.empty()) {
        number.scale = 0;
    }
}

Number FromMagnitude(std::uint64_t magnitude, bool negative) {
    Number number;
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, magnitude);
    number.digits.assign(text, result.ptr);
    number.scale = number.Count();
    number.negative = negative && magnitude != 0;
    StripTrailingZeros(number);
    return number;
}

// The digits of a finite float or double: the shortest text that reads back as the same value
// when `significantDigits` is 0, otherwise the value correctly rounded (ties to even) to that many
// significant digits.
template <class F>
Number FromFloating(F value, int significantDigits) {
    Number number;
    number.isFloat = true;
    number.isSingle = std::is_same_v<F, float>;
    char text[kExactDigits + 16];
    const auto result =
        significantDigits > 0
            ? std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                            significantDigits - 1)
            : std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    number.digits.reserve(static_cast<std::size_t>(result.ptr - text));
    const char* p = text;
    if (*p == '-') {
        number.negative = true;
        ++p;
    }
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.') {
            number.digits += *p;
        }
    }
    // The exponent is "e+NN" or "e-NN"; to_chars does not end its text with a zero byte.
    int exponent = 0;
    if (p < result.ptr) {
        const char* digits = p + 1;
        const bool negativeExponent = digits < result.ptr && *digits == '-';
        if (digits < result.ptr && (*digits == '-' || *digits == '+')) {
            ++digits;
        }
        std::from_chars(digits, result.ptr, exponent);
        exponent = negativeExponent ? -exponent : exponent;
    }
    number.scale = exponent + 1;
    while (!number.digits.empty() && number.digits.front() == '0') {
        number.digits.erase(number.digits.begin());
        --number.scale;
    }
    StripTrailingZeros(number);
    if (number.IsZero()) {
        number.negative = false;
    }
    return number;
}

// Keeps the first `pos` digits, rounding half away from zero on the dropped ones. A result of
// zero loses its sign: "-0.0" is never shown.
void Round(Number& number, int pos) {
    int i = 0;
    while (i < pos && i < number.Count()) {
        ++i;
    }
    if (i == pos && i < number.Count() && number.digits[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && number.digits[static_cast<std::size_t>(i - 1)] == '9') {
            --i;
        }
        if (i > 0) {
            ++number.digits[static_cast<std::size_t>(i - 1)];
        } else {
            ++number.scale;
            number.digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && number.digits[static_cast<std::size_t>(i - 1)] == '0') {
            --i;
        }
    }
    number.digits.resize(static_cast<std::size_t>(i));
    if (i == 0) {
        number.scale = 0;
        number.negative = false;
    }
}

void AppendExponent(std::string& out, int value, char letter, int minDigits, bool plusSign) {
    out += letter;
    if (value < 0) {
        out += '-';
        value = -value;
    } else if (plusSign) {
        out += '+';
    }
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

// Integer part (grouped by three when asked), then `decimals` decimals.
void AppendFixed(std::string& out, const Number& number, int decimals, bool grouped) {
    int place = number.scale;
    int index = 0;
    if (place > 0) {
        for (int k = 0; k < place; ++k) {
            if (grouped && k > 0 && (place - k) % 3 == 0) {
                out += ',';
            }
            out += k < number.Count() ? number.digits[static_cast<std::size_t>(k)] : '0';
        }
        index = place < number.Count() ? place : number.Count();
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        if (place < 0) {
            const int zeros = -place < decimals ? -place : decimals;
            out.append(static_cast<std::size_t>(zeros), '0');
            decimals -= zeros;
        }
        for (; decimals > 0; --decimals) {
            out += index < number.Count() ? number.digits[static_cast<std::size_t>(index++)] : '0';
        }
    }
}

void AppendGeneral(std::string& out, const Number& number, int maxDigits, char exponentLetter) {
    int place = number.scale;
    bool scientific = false;
    if (place > maxDigits || place < -3) {
        place = 1;
        scientific = true;
    }
    int index = 0;
    if (place > 0) {
        do {
            out += index < number.Count() ? number.digits[static_cast<std::size_t>(index++)] : '0';
        } while (--place > 0);
    } else {
        out += '0';
    }
    if (index < number.Count() || place < 0) {
        out += '.';
        for (; place < 0; ++place) {
            out += '0';
        }
        out.append(number.digits, static_cast<std::size_t>(index));
    }
    if (scientific) {
        AppendExponent(out, number.scale - 1, exponentLetter, 2, true);
    }
}

void AppendScientific(std::string& out, const Number& number, int digits, char letter) {
    int index = 0;
    out += index < number.Count() ? number.digits[static_cast<std::size_t>(index++)] : '0';
    if (digits != 1) {
        out += '.';
    }
    while (--digits > 0) {
        out += index < number.Count() ? number.digits[static_cast<std::size_t>(index++)] : '0';
    }
    AppendExponent(out, number.IsZero() ? 0 : number.scale - 1, letter, 3, true);
}

void AppendHex(std::string& out, std::uint64_t bits, int minDigits, bool upper) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char text[16];
    int count = 0;
    do {
        text[count++] = alphabet[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    for (int k = count; k < minDigits; ++k) {
        out += '0';
    }
    while (count > 0) {
        out += text[--count];
    }
}

// A standard format is one letter and an optional precision of up to two digits.
struct Standard {
    char letter = 0;
    int precision = -1;
};

enum class SpecKind { Standard, Custom, Invalid };

SpecKind ParseStandard(std::string_view spec, Standard& standard) {
    if (spec.empty()) {
        standard.letter = 'G';
        return SpecKind::Standard;
    }
    const char first = spec[0];
    const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    if (!letter) {
        return SpecKind::Custom;
    }
    for (std::size_t k = 1; k < spec.size(); ++k) {
        if (spec[k] < '0' || spec[k] > '9') {
            return SpecKind::Custom;
        }
    }
    standard.letter = first;
    if (spec.size() > 3) {
        return SpecKind::Invalid;
    }
    if (spec.size() > 1) {
        standard.precision = std::atoi(std::string(spec.substr(1)).c_str());
    }
    return SpecKind::Standard;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Integer formats that need the value itself rather than its digits.
struct IntegerBits {
    bool present = false;
    std::uint64_t twosComplement = 0;  // in the argument's own width
};

bool AppendStandard(std::string& out, Number number, const Standard& standard,
                    const IntegerBits& integer) {
    const char kind = Upper(standard.letter);
    int precision = standard.precision;
    switch (kind) {
        case 'D': {
            if (!integer.present) {
                return false;
            }
            if (number.negative) {
                out += '-';
            }
            const int width = number.scale > 0 ? number.scale : 1;
            for (int k = width; k < precision; ++k) {
                out += '0';
            }
            AppendFixed(out, number, 0, false);
            return true;
        }
        case 'X':
            if (!integer.present) {
                return false;
            }
            AppendHex(out, integer.twosComplement, precision, standard.letter == 'X');
            return true;
        case 'F':
        case 'N':
            if (precision < 0) {
                precision = 2;
            }
            Round(number, number.scale + precision);
            if (number.negative) {
                out += '-';
            }
            AppendFixed(out, number, precision, kind == 'N');
            return true;
        case 'E': {
            if (precision < 0) {
                precision = 6;
            }
            Round(number, precision + 1);
            if (number.negative) {
                out += '-';
            }
            AppendScientific(out, number, precision + 1, standard.letter == 'E' ? 'E' : 'e');
            return true;
        }
        case 'R':
            if (!number.isFloat) {
                return false;
            }
            precision = -1;
            [[fallthrough]];
        case 'G': {
            int maxDigits = 0;
            if (precision > 0) {
                Round(number, precision);
                maxDigits = precision;
            } else if (number.isFloat) {
                const int floor = number.isSingle ? kFloatGeneralDigits : kDoubleGeneralDigits;
                maxDigits = number.Count() > floor ? number.Count() : floor;
            } else {
                // Integers print every digit.
                maxDigits = INT_MAX;
            }
            if (number.negative) {
                out += '-';
            }
            AppendGeneral(out, number, maxDigits, kind == standard.letter ? 'E' : 'e');
            return true;
        }
        default:
            return false;
    }
}

// Offset of section 0, 1 or 2 of a custom format (split by unquoted ';'); 0 when that section
// is missing or empty, which sends the value to the first section.
std::size_t FindSection(std::string_view format, int section) {
    if (section == 0) {
        return 0;
    }
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i++];
        if (ch == '\'' || ch == '"') {
            while (i < format.size() && format[i++] != ch) {
            }
        } else if (ch == '\\') {
            if (i < format.size()) {
                ++i;
            }
        } else if (ch == ';') {
            if (--section != 0) {
                continue;
            }
            if (i < format.size() && format[i] != ';') {
                return i;
            }
            return 0;
        }
    }
    return 0;
}

// What one section of a custom format asks for.
struct Layout {
    int digitCount = 0;       // '0' and '#' placeholders
    int decimalPos = -1;      // placeholders before the first '.'
    int firstZero = INT_MAX;  // placeholders before the first '0'
    int lastZero = 0;         // placeholders up to and including the last '0'
    bool scientific = false;
    bool grouped = false;
    int scaleAdjust = 0;  // powers of ten: +2 per '%', -3 per scaling ','
};

Layout ScanSection(std::string_view format, std::size_t start) {
    Layout layout;
    int commaPos = -1;
    int commaCount = 0;
    std::size_t i = start;
    while (i < format.size()) {
        const char ch = format[i++];
        if (ch == ';') {
            break;
        }
        switch (ch) {
            case '#':
                ++layout.digitCount;
                break;
            case '0':
                if (layout.firstZero == INT_MAX) {
                    layout.firstZero = layout.digitCount;
                }
                ++layout.digitCount;
                layout.lastZero = layout.digitCount;
                break;
            case '.':
                if (layout.decimalPos < 0) {
                    layout.decimalPos = layout.digitCount;
                }
                break;
            case ',':
                // Commas between placeholders group; commas right before the decimal point (or
                // the end of the integer placeholders) divide by 1000 each.
                if (layout.digitCount > 0 && layout.decimalPos < 0) {
                    if (commaPos >= 0) {
                        if (commaPos == layout.digitCount) {
                            ++commaCount;
                            break;
                        }
                        layout.grouped = true;
                    }
                    commaPos = layout.digitCount;
                    commaCount = 1;
                }
                break;
            case '%':
                layout.scaleAdjust += 2;
                break;
            case kPerMille[0]:
                if (format.substr(i - 1, kPerMille.size()) == kPerMille) {
                    layout.scaleAdjust += 3;
                    i += kPerMille.size() - 1;
                }
                break;
            case '\'':
            case '"':
                while (i < format.size() && format[i++] != ch) {
                }
                break;
            case '\\':
                if (i < format.size()) {
                    ++i;
                }
                break;
            case 'E':
            case 'e':
                if ((i < format.size() && format[i] == '0') ||
                    (i + 1 < format.size() && (format[i] == '+' || format[i] == '-') &&
                     format[i + 1] == '0')) {
                    while (++i < format.size() && format[i] == '0') {
                    }
                    layout.scientific = true;
                }
                break;
            default:
                break;
        }
    }
    if (layout.decimalPos < 0) {
        layout.decimalPos = layout.digitCount;
    }
    if (commaPos >= 0) {
        if (commaPos == layout.decimalPos) {
            layout.scaleAdjust -= commaCount * 3;
        } else {
            layout.grouped = true;
        }
    }
    return layout;
}

void AppendCustom(std::string& out, Number number, std::string_view format) {
    std::size_t section = FindSection(format, number.IsZero() ? 2 : number.negative ? 1 : 0);
    Layout layout;
    while (true) {
        layout = ScanSection(format, section);
        if (!number.IsZero()) {
            number.scale += layout.scaleAdjust;
            const int pos = layout.scientific
                                ? layout.digitCount
                                : number.scale + layout.digitCount - layout.decimalPos;
            Round(number, pos);
            if (number.IsZero()) {
                // A value that rounds to zero is shown by the zero section when there is one.
                const std::size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            number.negative = false;
            number.scale = 0;
        }
        break;
    }

    // From here on positions count placeholders relative to the decimal point: firstZero is how
    // many integer places are always shown, lastZero (zero or negative) how many decimals are.
    const int firstZero =
        layout.firstZero < layout.decimalPos ? layout.decimalPos - layout.firstZero : 0;
    const int lastZero =
        layout.lastZero > layout.decimalPos ? layout.decimalPos - layout.lastZero : 0;
    // The place of the next digit written, counting down: 1 is the units digit, 0 the first
    // decimal, so a group separator follows places 4, 7, 10, ...
    int place = 0;
    // Integer digits beyond the placeholders (> 0), or placeholders left without a digit (< 0).
    int extra = 0;
    if (layout.scientific) {
        place = layout.decimalPos;
    } else {
        place = number.scale > layout.decimalPos ? number.scale : layout.decimalPos;
        extra = number.scale - layout.decimalPos;
    }
    bool scientific = layout.scientific;
    bool decimalWritten = false;
    int taken = 0;
    std::string body;
    const auto nextDigit = [&]() -> char {
        return taken < number.Count() ? number.digits[static_cast<std::size_t>(taken++)] : '\0';
    };
    const auto separator = [&] {
        if (layout.grouped && place > 1 && (place - 1) % 3 == 0) {
            body += ',';
        }
    };

    std::size_t i = section;
    while (i < format.size()) {
        char ch = format[i++];
        if (ch == ';') {
            break;
        }
        if (extra > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // The integer part is longer than the placeholders: its extra digits go first.
            while (extra > 0) {
                const char digit = nextDigit();
                body += digit != '\0' ? digit : '0';
                separator();
                --place;
                --extra;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char shown = '\0';
                if (extra < 0) {
                    ++extra;
                    shown = place <= firstZero ? '0' : '\0';
                } else {
                    shown = nextDigit();
                    if (shown == '\0' && place > lastZero) {
                        shown = '0';
                    }
                }
                if (shown != '\0') {
                    body += shown;
                    separator();
                }
                --place;
                break;
            }
            case '.':
                if (place != 0 || decimalWritten) {
                    break;
                }
                if (lastZero < 0 ||
                    (layout.decimalPos < layout.digitCount && taken < number.Count())) {
                    body += '.';
                    decimalWritten = true;
                }
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (i < format.size() && format[i] != ch) {
                    body += format[i++];
                }
                if (i < format.size()) {
                    ++i;
                }
                break;
            case '\\':
                if (i < format.size()) {
                    body += format[i++];
                }
                break;
            case 'E':
            case 'e': {
                if (!scientific) {
                    body += ch;
                    if (i < format.size() && (format[i] == '+' || format[i] == '-')) {
                        body += format[i++];
                    }
                    while (i < format.size() && format[i] == '0') {
                        body += format[i++];
                    }
                    break;
                }
                bool plusSign = false;
                int minDigits = 0;
                if (i < format.size() && format[i] == '0') {
                    ++minDigits;
                } else if (i + 1 < format.size() && format[i] == '+' && format[i + 1] == '0') {
                    plusSign = true;
                } else if (!(i + 1 < format.size() && format[i] == '-' && format[i + 1] == '0')) {
                    body += ch;
                    break;
                }
                while (++i < format.size() && format[i] == '0') {
                    ++minDigits;
                }
                if (minDigits > 10) {
                    minDigits = 10;
                }
                AppendExponent(body, number.IsZero() ? 0 : number.scale - layout.decimalPos, ch,
                               minDigits, plusSign);
                scientific = false;
                break;
            }
            default:
                body += ch;
                break;
        }
    }
    // Only the first section gets an automatic minus sign, also when it stands in for an empty
    // negative section and has nothing else to show; the negative section writes its own.
    if (number.negative && section == 0) {
        out += '-';
    }
    out += body;
}

std::string_view KindName(FormatArg::Kind kind) {
    switch (kind) {
        case FormatArg::Kind::Int32:
            return "int32";
        case FormatArg::Kind::Int64:
            return "int64";
        case FormatArg::Kind::UInt64:
            return "uint64";
        case FormatArg::Kind::Float:
            return "float";
        case FormatArg::Kind::Double:
            return "double";
        case FormatArg::Kind::Bool:
            return "bool";
        case FormatArg::Kind::String:
            return "string";
        case FormatArg::Kind::Char:
            return "char";
    }
    return "?";
}

template <class F>
bool AppendNonFinite(std::string& out, F value) {
    if (std::isnan(value)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

// At least as many significant digits as the exact decimal expansion of `value` has, and at most
// two more. Below 2^exponent, its leading digit is at most at 10^floor(exponent log10 2); a whole
// multiple of its last mantissa bit 2^e, and so of 10^e when e < 0, it has no digit below that.
template <class F>
int ExactDigitCount(F value) {
    if (value == 0) {
        return 1;
    }
    using Limits = std::numeric_limits<F>;
    int exponent = 0;
    std::frexp(value, &exponent);
    const int lastBit = std::max(exponent - Limits::digits, Limits::min_exponent - Limits::digits);
    const int leading = static_cast<int>(std::floor(exponent * 0.3010299956639812));
    const int count = leading - std::min(lastBit, 0) + 2;
    return std::min(count, kExactDigits);
}

// How many significant digits of a float `format` starts from (see FromFloating): the shortest
// text for the general and round-trip forms without a precision, the type's precision for custom
// patterns, and the exact value for every other standard format, which rounds it itself.
template <class F>
int StartingDigits(SpecKind spec, const Standard& standard, F value) {
    if (spec == SpecKind::Custom) {
        return std::is_same_v<F, float> ? kFloatCustomDigits : kDoubleCustomDigits;
    }
    const char kind = Upper(standard.letter);
    if (kind == 'R' || (kind == 'G' && standard.precision <= 0)) {
        return 0;
    }
    return ExactDigitCount(value);
}

// False when `format` is not one `arg` supports; `out` is then left as it was.
bool AppendValue(std::string& out, const FormatArg& arg, std::string_view format) {
    Standard standard;
    const SpecKind spec = ParseStandard(format, standard);
    Number number;
    IntegerBits integer;
    switch (arg.GetKind()) {
        case FormatArg::Kind::Bool:
            out += arg.Bool() ? "True" : "False";
            return true;
        case FormatArg::Kind::String:
            out += arg.Text();
            return true;
        case FormatArg::Kind::Char:
            out += arg.Char();
            return true;
        case FormatArg::Kind::Int32:
        case FormatArg::Kind::Int64: {
            const std::int64_t value = arg.Int();
            const std::uint64_t magnitude =
                value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                          : static_cast<std::uint64_t>(value);
            number = FromMagnitude(magnitude, value < 0);
            integer.present = true;
            integer.twosComplement =
                arg.GetKind() == FormatArg::Kind::Int32
                    ? static_cast<std::uint64_t>(static_cast<std::uint32_t>(value))
                    : static_cast<std::uint64_t>(value);
            break;
        }
        case FormatArg::Kind::UInt64:
            number = FromMagnitude(arg.UInt(), false);
            integer.present = true;
            integer.twosComplement = arg.UInt();
            break;
        case FormatArg::Kind::Float:
            if (AppendNonFinite(out, arg.Float())) {
                return true;
            }
            number = FromFloating(arg.Float(), StartingDigits(spec, standard, arg.Float()));
            break;
        case FormatArg::Kind::Double:
            if (AppendNonFinite(out, arg.Double())) {
                return true;
            }
            number = FromFloating(arg.Double(), StartingDigits(spec, standard, arg.Double()));
            break;
    }
    switch (spec) {
        case SpecKind::Standard: {
            std::string text;
            if (!AppendStandard(text, number, standard, integer)) {
                return false;
            }
            out += text;
            return true;
        }
        case SpecKind::Custom:
            AppendCustom(out, number, format);
            return true;
        case SpecKind::Invalid:
            break;
    }
    return false;
}

template <class T>
std::string NumberText(T value, std::string_view format) {
    const FormatArg arg(value);
    std::string out;
    if (AppendValue(out, arg, format)) {
        return out;
    }
    AppendValue(out, arg, {});
    Log::Warning("FormatNumber: format \"" + std::string(format) + "\" does not apply to the " +
                 std::string(KindName(arg.GetKind())) + " " + out + ", using the general form");
    return out;
}

// Reads up to 7 decimal digits at `i`; false when there are none or too many.
bool ReadNumber(std::string_view pattern, std::size_t& i, int& value) {
    const std::size_t start = i;
    value = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
        value = value * 10 + (pattern[i] - '0');
        if (value >= kMaxIndexOrWidth) {
            return false;
        }
        ++i;
    }
    return i > start;
}

void SkipSpaces(std::string_view pattern, std::size_t& i) {
    while (i < pattern.size() && pattern[i] == ' ') {
        ++i;
    }
}

struct Placeholder {
    int index = 0;
    int width = 0;
    std::string_view format;
    std::size_t end = 0;  // just past the closing brace
};

// `i` is at the opening brace. Grammar: '{' index ' '* (',' ' '* '-'? width ' '*)? (':' format)?
// '}'
bool ParsePlaceholder(std::string_view pattern, std::size_t i, Placeholder& placeholder) {
    ++i;
    if (!ReadNumber(pattern, i, placeholder.index)) {
        return false;
    }
    SkipSpaces(pattern, i);
    if (i < pattern.size() && pattern[i] == ',') {
        ++i;
        SkipSpaces(pattern, i);
        bool left = false;
        if (i < pattern.size() && pattern[i] == '-') {
            left = true;
            ++i;
        }
        if (!ReadNumber(pattern, i, placeholder.width)) {
            return false;
        }
        if (left) {
            placeholder.width = -placeholder.width;
        }
        SkipSpaces(pattern, i);
    }
    if (i < pattern.size() && pattern[i] == ':') {
        const std::size_t start = ++i;
        while (i < pattern.size() && pattern[i] != '}' && pattern[i] != '{') {
            ++i;
        }
        placeholder.format = pattern.substr(start, i - start);
    }
    if (i >= pattern.size() || pattern[i] != '}') {
        return false;
    }
    placeholder.end = i + 1;
    return true;
}

// The text a malformed placeholder keeps: through its closing brace when one comes before the
// next opening brace, otherwise just the opening brace.
std::size_t MalformedEnd(std::string_view pattern, std::size_t open) {
    const std::size_t next = pattern.find_first_of("{}", open + 1);
    return next != std::string_view::npos && pattern[next] == '}' ? next + 1 : open + 1;
}

void Warn(std::string_view pattern, const std::string& problem) {
    Log::Warning("Format: " + problem + " in pattern \"" + std::string(pattern) + "\"");
}

}  // namespace

std::string FormatSpan(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 8 * args.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t special = pattern.find_first_of("{}", i);
        if (special == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        out.append(pattern.substr(i, special - i));
        i = special;
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == pattern[i];
        if (pattern[i] == '}') {
            if (!doubled) {
                Warn(pattern, "unmatched '}'");
            }
            out += '}';
            i += doubled ? 2 : 1;
            continue;
        }
        if (doubled) {
            out += '{';
            i += 2;
            continue;
        }
        Placeholder placeholder;
        if (!ParsePlaceholder(pattern, i, placeholder)) {
            const std::size_t end = MalformedEnd(pattern, i);
            Warn(pattern,
                 "malformed placeholder \"" + std::string(pattern.substr(i, end - i)) + "\"");
            out.append(pattern.substr(i, end - i));
            i = end;
            continue;
        }
        const std::string_view raw = pattern.substr(i, placeholder.end - i);
        i = placeholder.end;
        if (static_cast<std::size_t>(placeholder.index) >= args.size()) {
            Warn(pattern, "placeholder \"" + std::string(raw) + "\" has no argument (" +
                              std::to_string(args.size()) + " given)");
            out.append(raw);
            continue;
        }
        const FormatArg& arg = args[static_cast<std::size_t>(placeholder.index)];
        std::string value;
        if (!AppendValue(value, arg, placeholder.format)) {
            Warn(pattern, "format \"" + std::string(placeholder.format) + "\" of \"" +
                              std::string(raw) + "\" does not apply to a " +
                              std::string(KindName(arg.GetKind())));
            out.append(raw);
            continue;
        }
        const std::size_t width = static_cast<std::size_t>(
            placeholder.width < 0 ? -placeholder.width : placeholder.width);
        const std::size_t length = Utf8CodePointCount(value);
        const std::size_t padding = length < width ? width - length : 0;
        if (placeholder.width > 0) {
            out.append(padding, ' ');
        }
        out += value;
        if (placeholder.width < 0) {
            out.append(padding, ' ');
        }
    }
    return out;
}

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    return FormatSpan(pattern, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string FormatNumber(std::int32_t value, std::string_view format) {
    return NumberText(value, format);
}

std::string FormatNumber(std::int64_t value, std::string_view format) {
    return NumberText(value, format);
}

std::string FormatNumber(std::uint64_t value, std::string_view format) {
    return NumberText(value, format);
}

std::string FormatNumber(float value, std::string_view format) {
    return NumberText(value, format);
}

std::string FormatNumber(double value, std::string_view format) {
    return NumberText(value, format);
}

}  // namespace engine
