// The encoded bytes of one sound file (WAV or Ogg Vorbis); the audio module decodes them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioFormat { Wav, Ogg };

class AudioClip {
  public:
    /// `path` is the resource path as asked, `file` the file found, `bytes` its whole contents.
    AudioClip(std::string path, std::filesystem::path file, AudioFormat format,
              std::vector<std::uint8_t> bytes);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The resource path as asked ("Sound/Effect/BulletFire/cannon").
    [[nodiscard]] const std::string& Path() const { return _path; }
    /// The clip's name: the last part of its path ("cannon").
    [[nodiscard]] std::string Name() const;
    /// The file it was read from.
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    /// How the bytes are encoded.
    [[nodiscard]] AudioFormat Format() const { return _format; }
    /// The file extension of the format, ".wav" or ".ogg".
    [[nodiscard]] std::string_view Extension() const;
    /// The encoded file bytes; valid while the clip lives.
    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return _bytes; }

  private:
    std::string _path;
    std::filesystem::path _file;
    AudioFormat _format;
    std::vector<std::uint8_t> _bytes;
};

}  // namespace engine
