// Regex.Split-style splitting over std::regex, and plain splitting on one character.
#include "engine/text/RegexSplit.h"

#include "engine/core/Log.h"

namespace engine {

// Walks the matches left to right, with pieceStart marking where the last match ended: "a1b" split
// by ([0-9]) gives "a", "1", "b".
std::vector<std::string> RegexSplit(std::string_view text, const std::regex& re) {
    std::vector<std::string> pieces;
    // Returning before any matching keeps this to one piece even for a regex that matches empty
    // text, which would otherwise give two.
    if (text.empty()) {
        pieces.emplace_back();
        return pieces;
    }
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    try {
        const char* pieceStart = begin;
        for (std::cregex_iterator it(begin, end, re), last; it != last; ++it) {
            const std::cmatch& match = *it;
            pieces.emplace_back(pieceStart, match[0].first);
            // Group 0 is the whole match, so captures start at 1; a group that took no part adds
            // nothing, not an empty piece.
            for (std::size_t group = 1; group < match.size(); ++group) {
                if (match[group].matched) {
                    pieces.emplace_back(match[group].first, match[group].second);
                }
            }
            pieceStart = match[0].second;
        }
        pieces.emplace_back(pieceStart, end);
    } catch (const std::regex_error& error) {
        Log::Error("RegexSplit: the regex gave up on a text of " + std::to_string(text.size()) +
                   " bytes starting \"" + std::string(text.substr(0, 40)) + "\" (" + error.what() +
                   "), keeping it whole");
        // Drops the pieces gathered before the throw, so callers never get a partial split.
        pieces.assign(1, std::string(text));
    }
    return pieces;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t next = text.find(separator, start);
        if (next == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, next - start));
        // At most text.size(), which find and substr both accept, so "a," ends with an empty
        // piece.
        start = next + 1;
    }
}

}  // namespace engine
