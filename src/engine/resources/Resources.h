// Finds and loads the game's files (text tables, sprites and atlases, sounds, fonts) under the
// asset roots by path without extension, caching each load by kind and path.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/resources/AudioClip.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/resources/TextResource.h"
#include "engine/resources/Texture.h"

namespace engine {

class Resources {
  public:
    /// Searches `roots` in this order; the first root holding the resource wins. Roots need not
    /// exist yet (the build's generated folder may appear later); empty paths are logged and
    /// skipped.
    explicit Resources(std::vector<std::filesystem::path> roots);
    /// A loader destroyed while installed is uninstalled (logged), never left dangling.
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    /// The loader in use: the one given to SetInstance, else the current engine's (given to
    /// it, or its own default over the source tree's assets folder then the build's generated
    /// assets folder); a process-wide default outside engines.
    static Resources& Instance();
    /// Makes `resources` the loader of every engine of the process (not owned; it must outlive
    /// its use as the instance); nullptr restores the default.
    static void SetInstance(Resources* resources);

    /// Appends a root, searched after every existing one. An empty path is logged and ignored.
    void AddRoot(std::filesystem::path root);
    /// The roots in search order.
    [[nodiscard]] const std::vector<std::filesystem::path>& Roots() const { return _roots; }

    /// The text of "<path>.csv", ".txt" or ".json" (tried in that order in each root), with a
    /// UTF-8 byte-order mark removed; nullptr (logged) when missing, unreadable or refused.
    /// Shared and cached: the same path returns the same object until ClearCache.
    std::shared_ptr<const TextResource> LoadText(std::string_view path);
    /// "<path>.png" decoded to RGBA8 as one sprite covering the whole image, pivot at the
    /// centre, named after the file; nullptr (logged) when missing or not a decodable PNG.
    std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
    /// The atlas described by "Atlases/<name>.json" and the image it names (relative to the
    /// json file); nullptr (logged, naming the file and the bad field or sprite) on any fault.
    std::shared_ptr<const SpriteAtlas> LoadAtlas(std::string_view name);
    /// The sprite `sprite` of atlas `atlas`; nullptr when either is missing (both logged).
    std::shared_ptr<const Sprite> LoadAtlasSprite(std::string_view atlas, std::string_view sprite);
    /// The encoded bytes of "<path>.wav" or "<path>.ogg"; nullptr (logged) when missing or when
    /// the file does not start like its format.
    std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path);
    /// The bytes of "<path>.ttf" or "<path>.otf"; nullptr (logged) when missing or not a font.
    std::shared_ptr<const FontResource> LoadFont(std::string_view path);

    /// True when some root holds "<path>" with any extension a load knows. Missing paths are
    /// not logged; refused ones (leaving the roots) are. A path found is remembered until
    /// ClearCache().
    [[nodiscard]] bool Exists(std::string_view path) const;
    /// Forgets every cached load; objects already handed out stay valid.
    void ClearCache();

    /// For runs that never draw or sound: images are read for their size only (no pixels) and
    /// sounds for their length only (no samples). Applies to loads from now on.
    void SetSizesOnly(bool sizesOnly) { _sizesOnly = sizesOnly; }
    /// Sounds start decoding on a thread of their own as they load, so playing one later does
    /// not wait for its decode (the windowed game). Applies to loads from now on.
    void SetDecodeSoundsAhead(bool ahead) { _decodeSoundsAhead = ahead; }
    /// Images start decoding on a thread of their own as they load; the texture knows its size
    /// at once and its pixels when the renderer first asks for them (the windowed game, whose
    /// window opens meanwhile). A PNG whose header reads but whose data does not decode then
    /// gives a texture without pixels (logged) instead of no sprite. Applies to loads from now on.
    void SetDecodeImagesAhead(bool ahead) { _decodeImagesAhead = ahead; }
    /// Images decoded (not merely sized) since this loader was made.
    [[nodiscard]] int ImagesDecoded() const { return _imagesDecoded; }
    /// Every texture decoded since this loader was made, in decoding order (a renderer uploads
    /// the new ones before it draws, so that no sprite is uploaded on its first use).
    [[nodiscard]] const std::vector<std::weak_ptr<const Texture>>& DecodedTextures() const {
        return _decodedTextures;
    }
    /// Called with the kind ("text", "sprite", "atlas", "sound", "font") and path of every load
    /// that is not answered from the cache, before the file is read; empty to stop.
    using LoadListener = std::function<void(std::string_view kind, std::string_view path)>;
    void SetLoadListener(LoadListener listener) { _loadListener = std::move(listener); }

  private:
    struct Found {
        std::filesystem::path root;
        std::filesystem::path file;
    };
    template <typename T>
    using Cache = std::unordered_map<std::string, std::shared_ptr<const T>>;

    [[nodiscard]] std::optional<Found> FindFile(const std::string& path,
                                                std::span<const std::string_view> extensions) const;
    void LogMissing(std::string_view kind, std::string_view path,
                    std::span<const std::string_view> extensions);
    /// The cached load of `path`, else nullptr for a remembered failure, else `load`'s result.
    template <typename T, typename Load>
    std::shared_ptr<const T> Remembered(Cache<T>& cache, std::string_view kind,
                                        std::string_view path, Load load);
    std::shared_ptr<const TextResource> LoadTextUncached(std::string_view path);
    std::shared_ptr<const Sprite> LoadSpriteUncached(std::string_view path);
    std::shared_ptr<const SpriteAtlas> LoadAtlasUncached(std::string_view name);
    std::shared_ptr<const AudioClip> LoadAudioClipUncached(std::string_view path);
    std::shared_ptr<const FontResource> LoadFontUncached(std::string_view path);
    std::shared_ptr<const Texture> LoadTextureFile(const std::filesystem::path& file,
                                                   std::string& error);

    std::vector<std::filesystem::path> _roots;
    Cache<TextResource> _texts;
    Cache<Sprite> _sprites;
    Cache<SpriteAtlas> _atlases;
    Cache<AudioClip> _audioClips;
    Cache<FontResource> _fonts;
    Cache<Texture> _texturesByFile;
    // Paths Exists() found, with transparent lookup by string_view.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    mutable std::unordered_set<std::string, TextHash, std::equal_to<>> _existing;
    std::unordered_set<std::string> _failed;           // "kind\npath" of files that did not load
    std::unordered_set<std::string> _reportedMissing;  // "kind\npath" already reported missing
    bool _lastLoadMissing = false;
    bool _sizesOnly = false;
    bool _decodeSoundsAhead = false;
    bool _decodeImagesAhead = false;
    int _imagesDecoded = 0;
    std::vector<std::weak_ptr<const Texture>> _decodedTextures;
    LoadListener _loadListener;
};

}  // namespace engine
