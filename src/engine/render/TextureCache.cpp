// Texture upload (RGBA8, linear filtering, clamped edges: what WebGL 1 allows for any size).
#include "engine/render/TextureCache.h"

#include <GLES2/gl2.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Moves engine textures to the GPU and hands out their GL names. Get is the single way in: a draw
// calls it on demand and UploadDecoded calls it ahead of time, so whichever comes first does the
// upload. A refused texture is stored with the name 0, so neither the attempt nor its log message
// repeats while that texture lives, and callers receive the white one. MakeTexture leaves its new
// texture bound, so a caller that needs another binding must set it afterwards.
GLuint MakeTexture(int width, int height, const void* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter expects mipmaps, which are not made here; without this line the
    // texture would be incomplete and would not sample its pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return name;
}

}  // namespace

TextureCache::TextureCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    _white = MakeTexture(1, 1, white);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    _maxSize = maxSize;
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : _entries) {
        if (entry.name != 0) {
            glDeleteTextures(1, &entry.name);
        }
    }
    glDeleteTextures(1, &_white);
}

unsigned TextureCache::Get(const std::shared_ptr<const Texture>& texture) {
    if (!texture) {
        return _white;
    }
    auto it = _entries.find(texture.get());
    if (it != _entries.end()) {
        // `texture` is not null here, so a dead entry, whose lock() gives null, never matches.
        if (it->second.texture.lock() == texture) {
            return it->second.name != 0 ? it->second.name : _white;
        }
        // The old texture died and a new one took its address.
        if (it->second.name != 0) {
            glDeleteTextures(1, &it->second.name);
        }
        // emplace() does not replace an existing key, so the stale entry has to go first.
        _entries.erase(it);
    }
    const unsigned name = Upload(*texture);
    _entries.emplace(texture.get(), Entry{texture, name});
    return name != 0 ? name : _white;
}

unsigned TextureCache::Upload(const Texture& texture) {
    if (texture.Width() <= 0 || texture.Height() <= 0) {
        Log::Warning("TextureCache: \"" + texture.File().string() +
                     "\" has no pixels; drawn white");
        return 0;
    }
    if (texture.Width() > _maxSize || texture.Height() > _maxSize) {
        Log::Error("TextureCache: \"" + texture.File().string() + "\" is " +
                   std::to_string(texture.Width()) + " x " + std::to_string(texture.Height()) +
                   ", larger than this GPU's " + std::to_string(_maxSize) + "; drawn white");
        return 0;
    }
    if (!texture.HasPixels()) {
        Log::Warning("TextureCache: \"" + texture.File().string() +
                     "\" has no pixels here (size only, or released); drawn white");
        return 0;
    }
    ++_uploads;
    const unsigned name = MakeTexture(texture.Width(), texture.Height(), texture.Pixels().data());
    if (_releasePixels) {
        // glTexImage2D has taken its copy by the time it returns, so the CPU pixels are no longer
        // needed for this texture.
        texture.ReleasePixels();
    }
    return name;
}

void TextureCache::Sweep() {
    std::erase_if(_entries, [](auto& pair) {
        if (!pair.second.texture.expired()) {
            return false;
        }
        if (pair.second.name != 0) {
            glDeleteTextures(1, &pair.second.name);
        }
        return true;
    });
}

void TextureCache::UploadDecoded(const Resources& resources) {
    UploadDecoded(resources.DecodedTextures());
}

void TextureCache::UploadDecoded(const std::vector<std::weak_ptr<const Texture>>& decoded) {
    // The list is recognised by its address, which is compared and never dereferenced. A list
    // shorter than the count already seen cannot be the same one grown, so it starts over as well.
    if (_uploadedFrom != &decoded || _uploadedUpTo > decoded.size()) {
        _uploadedFrom = &decoded;
        _uploadedUpTo = 0;
        _decoding.clear();
    }
    // Those still decoding last time first, so textures go up in the order they were loaded.
    std::vector<std::weak_ptr<const Texture>> waiting;
    // The swap empties _decoding, and the loop below puts back only what is still decoding.
    waiting.swap(_decoding);
    // Only the new tail is added: with 5 seen before and 8 in the list now, indices 5 to 7.
    waiting.insert(waiting.end(), decoded.begin() + static_cast<std::ptrdiff_t>(_uploadedUpTo),
                   decoded.end());
    _uploadedUpTo = decoded.size();
    for (const auto& weak : waiting) {
        const auto texture = weak.lock();
        if (texture == nullptr) {
            continue;
        }
        if (!texture->PixelsReady()) {
            // Stored as a weak pointer, so waiting for a decode does not keep the texture alive.
            _decoding.push_back(texture);
            continue;
        }
        // Textures without pixels were uploaded already (their pixels went after) or never had
        // any; drawing says so if one of them shows.
        if (texture->HasPixels()) {
            (void)Get(texture);
        }
    }
}

}  // namespace engine
