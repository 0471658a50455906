// Splitting text the way .NET's Regex.Split and String.Split do: line ends, CSV fields, lists.
#pragma once

#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The pieces of `text` between matches of `re`, empty pieces kept (so a match at the start or
/// the end gives an empty first or last piece), and the text of every capturing group that took
/// part in a match inserted after the piece before it, as .NET's Regex.Split does. Empty text
/// gives one empty piece. If the regex engine gives up (too complex for the input) this logs and
/// returns the whole text as one piece.
[[nodiscard]] std::vector<std::string> RegexSplit(std::string_view text, const std::regex& re);

/// The pieces of `text` between occurrences of `separator`, empty pieces kept; empty text gives
/// one empty piece.
[[nodiscard]] std::vector<std::string> Split(std::string_view text, char separator);

}  // namespace engine
