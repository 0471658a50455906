// Audio clip construction, names and decoding on first use.
#include "engine/resources/AudioClip.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/resources/PcmBuffer.h"

namespace engine {

namespace {
std::atomic<AudioClip::Decoder> installedDecoder{nullptr};
std::atomic<AudioClip::LengthReader> installedLengthReader{nullptr};
}  // namespace

void AudioClip::SetDecoder(Decoder decoder) {
    installedDecoder.store(decoder);
}

void AudioClip::SetLengthReader(LengthReader reader) {
    installedLengthReader.store(reader);
}

AudioClip::AudioClip(std::string path, std::filesystem::path file, AudioFormat format,
                     std::vector<std::uint8_t> bytes)
    : _path(std::move(path)), _file(std::move(file)), _format(format), _bytes(std::move(bytes)) {}

std::string AudioClip::Name() const {
    const std::size_t slash = _path.find_last_of('/');
    return slash == std::string::npos ? _path : _path.substr(slash + 1);
}

std::string_view AudioClip::Extension() const {
    switch (_format) {
        case AudioFormat::Wav:
            return ".wav";
        case AudioFormat::Ogg:
            return ".ogg";
    }
    return "";
}

AudioClip::AudioClip(std::string path, std::filesystem::path file, AudioFormat format,
                     std::vector<std::uint8_t> bytes, bool lengthOnly)
    : AudioClip(std::move(path), std::move(file), format, std::move(bytes)) {
    _lengthOnly = lengthOnly;
}

AudioClip::Decoded AudioClip::Decode() const {
    Decoded decoded;
    if (_lengthOnly) {
        if (const LengthReader read = installedLengthReader.load()) {
            decoded.pcm = read(_bytes, _format);
        }
    }
    if (decoded.pcm == nullptr) {
        const Decoder decode = installedDecoder.load();
        if (decode == nullptr) {
            decoded.error = "no audio decoder installed";
        } else {
            decoded.pcm = decode(_bytes, _format, decoded.error);
        }
    }
    return decoded;
}

void AudioClip::DecodeInBackground() {
    if (!_ahead.valid()) {
        _ahead = std::async(std::launch::async, [this] { return Decode(); });
    }
}

std::shared_ptr<const PcmBuffer> AudioClip::Pcm() const {
    std::call_once(_decodeOnce, [this] {
        // The first call takes the background decode (waiting for it if need be) or decodes.
        Decoded decoded = _ahead.valid() ? _ahead.get() : Decode();
        _pcm = std::move(decoded.pcm);
        if (_pcm == nullptr) {
            Log::Error("audio clip '" + _path + "' (" + _file.string() + "): " + decoded.error);
        }
    });
    return _pcm;
}

float AudioClip::Length() const {
    const auto pcm = Pcm();
    return pcm != nullptr ? static_cast<float>(pcm->Seconds()) : 0.0f;
}

int AudioClip::Frequency() const {
    const auto pcm = Pcm();
    return pcm != nullptr ? pcm->sampleRate : 0;
}

int AudioClip::Channels() const {
    const auto pcm = Pcm();
    return pcm != nullptr ? pcm->channels : 0;
}

}  // namespace engine
