// A set of named sprites cut from one texture, as read from an "Atlases/<name>" resource.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"

namespace engine {

class SpriteAtlas {
  public:
    /// Keeps `sprites` in the given order; names must be unique (a repeated name is logged and
    /// the later sprite dropped). `file` is the atlas description it was read from.
    SpriteAtlas(std::string name, std::filesystem::path file,
                std::shared_ptr<const Texture> texture,
                std::vector<std::shared_ptr<const Sprite>> sprites);
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    /// The atlas name as loaded ("TanksAtlas" for "Atlases/TanksAtlas").
    [[nodiscard]] const std::string& Name() const { return _name; }
    /// The atlas description file it was read from.
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    /// The texture every sprite of the atlas is cut from.
    [[nodiscard]] const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    /// The sprite of that name, or nullptr when the atlas has none (not logged: callers use it
    /// to test for a sprite). The sprite lives as long as anyone holds it.
    [[nodiscard]] std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
    /// Every sprite name, in the order of the atlas file.
    [[nodiscard]] std::vector<std::string> SpriteNames() const;
    /// Number of sprites.
    [[nodiscard]] std::size_t SpriteCount() const { return _sprites.size(); }

  private:
    std::string _name;
    std::filesystem::path _file;
    std::shared_ptr<const Texture> _texture;
    std::vector<std::shared_ptr<const Sprite>> _sprites;
    std::unordered_map<std::string, std::size_t> _indexByName;
};

}  // namespace engine
