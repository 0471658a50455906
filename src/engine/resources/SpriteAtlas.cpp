// Sprite atlas lookup by name.
#include "engine/resources/SpriteAtlas.h"

#include "engine/core/Log.h"

namespace engine {

// Keeps an atlas's sprites in their given order beside a map from name to position in that list.
// The constructor fills both together, passing over null entries and repeated names, so positions
// count only kept sprites. GetSprite goes through the map, SpriteNames through the list.
SpriteAtlas::SpriteAtlas(std::string name, std::filesystem::path file,
                         std::shared_ptr<const Texture> texture,
                         std::vector<std::shared_ptr<const Sprite>> sprites)
    : _name(std::move(name)), _file(std::move(file)), _texture(std::move(texture)) {
    _sprites.reserve(sprites.size());
    for (std::shared_ptr<const Sprite>& sprite : sprites) {
        if (!sprite) {
            Log::Error("SpriteAtlas \"" + _name + "\": empty sprite entry dropped");
            continue;
        }
        if (_indexByName.contains(sprite->Name())) {
            Log::Error("SpriteAtlas \"" + _name + "\": sprite name \"" + sprite->Name() +
                       "\" appears twice, the later one is dropped");
            continue;
        }
        // Must come before the push: the size is still the new sprite's position, and the move
        // below empties the pointer its name is read through.
        _indexByName.emplace(sprite->Name(), _sprites.size());
        _sprites.push_back(std::move(sprite));
    }
}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    const auto found = _indexByName.find(std::string(name));
    if (found == _indexByName.end()) {
        return nullptr;
    }
    return _sprites[found->second];
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
    std::vector<std::string> names;
    names.reserve(_sprites.size());
    for (const std::shared_ptr<const Sprite>& sprite : _sprites) {
        names.push_back(sprite->Name());
    }
    return names;
}

}  // namespace engine
