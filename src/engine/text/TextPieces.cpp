// Whole-number pieces and log excerpts.
#include "engine/text/TextPieces.h"

#include <charconv>

namespace engine {

// Turns text into an integer or a shortened copy, in two independent functions that keep no state.
std::optional<int> ParseWholeInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops without error after the digits, so "12x" yields 12 and only the end check
    // rejects it.
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

std::string Excerpt(std::string_view text, std::size_t maxLength) {
    std::string shown(text.substr(0, maxLength));
    // The dots come on top of the limit: 60 bytes cut at 48 give 51.
    if (text.size() > maxLength) {
        shown += "...";
    }
    return shown;
}

}  // namespace engine
