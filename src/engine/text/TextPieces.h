// Small helpers for readers of saved text: whole numbers that must fill their piece, and short
// excerpts of damaged text for log lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The 32-bit integer that `text` is exactly (optional '-', digits, nothing else); nothing for
/// empty text, other characters or a value out of range.
[[nodiscard]] std::optional<int> ParseWholeInt(std::string_view text);

/// The first `maxLength` bytes of `text`, with "..." when it was longer, so that a huge damaged
/// value cannot flood the log.
[[nodiscard]] std::string Excerpt(std::string_view text, std::size_t maxLength = 48);

}  // namespace engine
