// Text resource construction.
#include "engine/resources/TextResource.h"

namespace engine {

// Moves its by-value arguments into the members, so passing a temporary copies no text.
TextResource::TextResource(std::string path, std::filesystem::path file, std::string text)
    : _path(std::move(path)), _file(std::move(file)), _text(std::move(text)) {}

}  // namespace engine
