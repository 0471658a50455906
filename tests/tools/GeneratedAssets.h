// Helpers for the tests of the generated assets: the loader over the source and generated
// asset folders, the sprite and sound references found in asset files, pixels of a sprite and
// the samples of a WAV file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"

namespace assetgen::test {

/// A resource reference found in an asset file: a sprite ({"sprite"} or {"atlas", "sprite"})
/// or a sound ({"clip"}), with where it was found.
struct Reference {
    std::string atlas;  // empty for a single sprite or a sound
    std::string name;   // sprite name or path, or sound path
    bool sound = false;
    std::string where;  // "<file>: <json pointer>"
};

/// The references inside `document`, `file` naming it in messages.
[[nodiscard]] std::vector<Reference> FindReferences(const nlohmann::json& document,
                                                    const std::string& file);
/// The references in every JSON file under `folder` except its "CSV" folder.
[[nodiscard]] std::vector<Reference> FindReferencesUnder(const std::filesystem::path& folder);
/// Why `reference` does not resolve through `resources`, or empty when it does.
[[nodiscard]] std::string Unresolved(engine::Resources& resources, const Reference& reference);

/// The sprite's pixels, straight RGBA, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    [[nodiscard]] std::uint8_t Alpha(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                        4u +
                    3u];
    }
    /// Share of pixels with alpha of at least half.
    [[nodiscard]] double Coverage() const;
    /// Mean absolute difference per channel (0..255) to `other` of the same size; 255 when the
    /// sizes differ.
    [[nodiscard]] double Difference(const Pixels& other) const;
    /// The picture mirrored left to right.
    [[nodiscard]] Pixels Mirrored() const;
};
[[nodiscard]] Pixels PixelsOf(const engine::Sprite& sprite);

/// A 16-bit PCM WAV file's samples as -1..1, or nullopt with `error` set.
struct Wav {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
};
[[nodiscard]] std::optional<Wav> ReadWav(const std::vector<std::uint8_t>& bytes,
                                         std::string& error);

}  // namespace assetgen::test
