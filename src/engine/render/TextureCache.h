// GPU copies of engine textures, uploaded on first use and kept while the texture lives.
//
// Design: entries are keyed by the texture's address and also hold a weak pointer to it. A
// texture that died and left its address to a new one fails the weak-pointer check, so the new
// texture is uploaded instead of drawing the old pixels. Sweep() frees the GPU copies of dead
// textures; the renderer calls it once a frame.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/resources/Texture.h"

namespace engine {
class Resources;
}

namespace engine {

class TextureCache {
  public:
    /// Needs a current GL context, here and in the destructor (which frees every GPU copy).
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The GL texture name for `texture`, uploading it the first time. A null texture gives the
    /// plain white texture; an empty texture or one larger than the GPU takes also gives white
    /// (logged once per texture).
    unsigned Get(const std::shared_ptr<const Texture>& texture);
    /// A 1 x 1 opaque white texture, for plain colours.
    [[nodiscard]] unsigned White() const { return _white; }
    /// Frees the GPU copies of textures that no longer exist.
    void Sweep();
    /// Uploads the textures `resources` decoded that are not uploaded yet and whose pixels are
    /// ready, so that a sprite loaded with its scene is not uploaded on the frame it first shows.
    /// One whose decode still runs is not waited for: a later call takes it (or the first frame
    /// that draws it, through Get()).
    void UploadDecoded(const Resources& resources);
    /// UploadDecoded() over a loader's list of decoded textures, which only grows; a call with
    /// another list starts over.
    void UploadDecoded(const std::vector<std::weak_ptr<const Texture>>& decoded);
    /// Textures UploadDecoded() has seen whose decode had not ended yet.
    [[nodiscard]] std::size_t StillDecoding() const { return _decoding.size(); }

    /// GPU copies held (the white texture not counted).
    [[nodiscard]] std::size_t Size() const { return _entries.size(); }
    /// When on, a texture's CPU pixels are freed once uploaded (the windowed game's one renderer;
    /// a second renderer over the same textures would then draw them white). Off by default.
    void SetReleasePixelsAfterUpload(bool release) { _releasePixels = release; }

    /// Uploads done since creation.
    [[nodiscard]] int Uploads() const { return _uploads; }

  private:
    struct Entry {
        std::weak_ptr<const Texture> texture;
        unsigned name = 0;  // 0: refused, drawn white
    };

    unsigned Upload(const Texture& texture);

    std::unordered_map<const Texture*, Entry> _entries;
    unsigned _white = 0;
    int _maxSize = 0;
    int _uploads = 0;
    bool _releasePixels = false;
    const void* _uploadedFrom = nullptr;  // the list UploadDecoded last looked at
    std::size_t _uploadedUpTo = 0;        // and how many of its textures it has seen
    std::vector<std::weak_ptr<const Texture>> _decoding;  // seen, their decode not ended then
};

}  // namespace engine
