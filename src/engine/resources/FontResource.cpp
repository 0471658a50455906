// Font resource construction.
#include "engine/resources/FontResource.h"

namespace engine {

// Moves its by-value arguments into the members, so a caller passing the font bytes with std::move
// copies none of them.
FontResource::FontResource(std::string path, std::filesystem::path file,
                           std::vector<std::uint8_t> bytes)
    : _path(std::move(path)), _file(std::move(file)), _bytes(std::move(bytes)) {}

}  // namespace engine
