// Names, keys and paths in double quotes, as log lines and error texts show them.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// `text` between double quotes: "Sound/Bgm/intro". A path is shown as the system spells it;
/// any string converts to a path, so one function serves names, keys and files alike.
[[nodiscard]] std::string Quoted(const std::filesystem::path& text);

}  // namespace engine
