// Reading numbers from table text with the rules the tables were written for: integers with
// optional white space and a leading sign; decimals with a point, an exponent and group commas.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// A whole decimal number in [min, max]: optional white space (space, tab, line ends) around it,
/// an optional leading '+' or '-', ASCII digits only, no group separators. False when the text
/// is anything else or the number is out of range.
[[nodiscard]] bool TryParseInteger(std::string_view text, std::int64_t min, std::int64_t max,
                                   std::int64_t& out);
[[nodiscard]] bool TryParseInt16(std::string_view text, std::int16_t& out);
[[nodiscard]] bool TryParseInt32(std::string_view text, std::int32_t& out);
[[nodiscard]] bool TryParseInt64(std::string_view text, std::int64_t& out);

/// A decimal number as a 32-bit float: optional white space around it, an optional leading sign,
/// digits with ',' group separators after the first digit, an optional '.' fraction, an optional
/// exponent ('e' or 'E', optional sign, digits). At least one digit is needed. Values too large
/// for a float give an infinity, too small ones zero; "NaN" and "Infinity" are not numbers here.
[[nodiscard]] bool TryParseFloat(std::string_view text, float& out);

/// The shortest decimal text of `value` that reads back as the same float ("0.5", "1E+10").
[[nodiscard]] std::string FloatText(float value);
