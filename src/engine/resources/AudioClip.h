// One sound file (WAV or Ogg Vorbis): its encoded bytes, and the sound decoded from them on
// first use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PcmBuffer;

enum class AudioFormat { Wav, Ogg };

class AudioClip {
  public:
    /// Turns a whole file's bytes into sound; nullptr with `error` set when they do not decode.
    using Decoder = std::shared_ptr<const PcmBuffer> (*)(std::span<const std::uint8_t> bytes,
                                                         AudioFormat format, std::string& error);
    /// The resources keep sound files encoded; the engine's audio installs the decoder at
    /// start-up (engine::RegisterEngineComponents). Until then a clip does not decode.
    static void SetDecoder(Decoder decoder);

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

    /// The decoded sound (16-bit, the file's rate and channels), decoded on the first call and
    /// kept while the clip lives; nullptr when the bytes do not decode (logged once, naming the
    /// file). Safe to call from several threads.
    [[nodiscard]] std::shared_ptr<const PcmBuffer> Pcm() const;
    /// Seconds of sound; 0 when it does not decode.
    [[nodiscard]] float Length() const;
    /// Frames per second; 0 when it does not decode.
    [[nodiscard]] int Frequency() const;
    /// 1 mono, 2 stereo; 0 when it does not decode.
    [[nodiscard]] int Channels() const;

  private:
    std::string _path;
    std::filesystem::path _file;
    AudioFormat _format;
    std::vector<std::uint8_t> _bytes;
    mutable std::once_flag _decodeOnce;
    mutable std::shared_ptr<const PcmBuffer> _pcm;
};

}  // namespace engine
