// Audio clip construction, names and decoding on first use.
#include "engine/resources/AudioClip.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/resources/PcmBuffer.h"

namespace engine {

namespace {
// Keeps a sound file in its encoded form and decodes it through one process-wide function pointer.
// Length, Frequency and Channels all go through Pcm, so whichever is called first pays for the
// whole decode and the others reuse its result. The decoder has to be installed before that first
// call, because the outcome, a failure included, stays with the clip.
std::atomic<AudioClip::Decoder> installedDecoder{nullptr};
}  // namespace

void AudioClip::SetDecoder(Decoder decoder) {
    installedDecoder.store(decoder);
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

std::shared_ptr<const PcmBuffer> AudioClip::Pcm() const {
    // Concurrent first callers wait here until _pcm is written, so the return below needs no lock.
    // A null result also counts as done and is not tried again.
    std::call_once(_decodeOnce, [this] {
        std::string error;
        const Decoder decode = installedDecoder.load();
        _pcm = decode != nullptr ? decode(_bytes, _format, error) : nullptr;
        if (decode == nullptr) {
            error = "no audio decoder installed";
        }
        if (_pcm == nullptr) {
            Log::Error("audio clip '" + _path + "' (" + _file.string() + "): " + error);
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
