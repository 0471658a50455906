// Linear-interpolation resampling and summing of voices, and the output limiter.
#include "engine/audio/VoiceMix.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Sums voices into a float buffer at the output rate, then limits the result. Each Mix call clears
// the buffer, lets every voice add its resampled samples and move its position on, drops the
// voices that ended, and runs the limiter over the sum. Voice positions and the limiter's gain
// carry over between calls, so consecutive buffers join without a jump. There is no locking here:
// callers must keep Mix apart from the other calls. The release factor is the share of the missing
// gain won back per frame, derived from the release time and the output rate.
VoiceMix::VoiceMix(int sampleRate, int channels)
    : _sampleRate(std::max(sampleRate, 1)),
      _channels(std::clamp(channels, 1, 2)),
      _release(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(_sampleRate)))) {}

void VoiceMix::Start(std::uint64_t id, std::shared_ptr<const PcmBuffer> pcm, float volume,
                     bool loop) {
    if (pcm == nullptr || pcm->FrameCount() == 0 || pcm->sampleRate <= 0) {
        return;
    }
    _voices.push_back({id, std::move(pcm), std::clamp(volume, 0.0f, 1.0f), loop, 0});
}

void VoiceMix::Stop(std::uint64_t id) {
    std::erase_if(_voices, [id](const Voice& voice) { return voice.id == id; });
}

void VoiceMix::SetVolume(std::uint64_t id, float volume) {
    if (Voice* voice = Find(id)) {
        // Infinity counts as bad input and silences the voice instead of clamping to 1.
        voice->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    }
}

void VoiceMix::SetLoop(std::uint64_t id, bool loop) {
    if (Voice* voice = Find(id)) {
        voice->loop = loop;
    }
}

bool VoiceMix::IsPlaying(std::uint64_t id) const {
    return Find(id) != nullptr;
}

std::int64_t VoiceMix::Position(std::uint64_t id) const {
    const Voice* voice = Find(id);
    return voice != nullptr ? static_cast<std::int64_t>(voice->position) : -1;
}

float VoiceMix::Volume(std::uint64_t id) const {
    const Voice* voice = Find(id);
    return voice != nullptr ? voice->volume : 0.0f;
}

void VoiceMix::Mix(float* out, int frames) {
    // Voices add to the buffer, so it has to start at zero; with no voices it stays silent.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * _channels, 0.0f);
    // A voice that ends partway has already added its last samples when it is removed.
    std::erase_if(_voices, [&](Voice& voice) { return !MixVoice(voice, out, frames); });
    Limit(out, frames);
}

void VoiceMix::Limit(float* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        float* frame = out + static_cast<std::ptrdiff_t>(i) * _channels;
        float peak = 0;
        for (int c = 0; c < _channels; ++c) {
            // The loudest channel sets one gain for the whole frame, so limiting does not shift
            // the stereo balance.
            peak = std::max(peak, std::fabs(frame[c]));
        }
        // Instant attack: the gain drops to what this frame needs; then it recovers smoothly.
        _gain += (1.0f - _gain) * _release;
        // A peak of 2 at gain 1 brings the gain down to half the ceiling. Silent frames never get
        // here, so the division is not by zero.
        if (peak * _gain > kCeiling) {
            _gain = kCeiling / peak;
        }
        for (int c = 0; c < _channels; ++c) {
            // The product can round a hair above the ceiling; never let it out.
            frame[c] = std::clamp(frame[c] * _gain, -kCeiling, kCeiling);
        }
    }
}

bool VoiceMix::MixVoice(Voice& voice, float* out, int frames) const {
    const PcmBuffer& pcm = *voice.pcm;
    const std::int64_t length = pcm.FrameCount();
    // Source frames per output frame: a 24000 Hz sound at 48000 Hz output steps 0.5, so each
    // source frame spans two output frames.
    const double step = static_cast<double>(pcm.sampleRate) / _sampleRate;
    // Scales samples and applies the volume in one factor: a sample of 16384 at volume 0.5 adds
    // 0.25.
    const float gain = voice.volume / 32768.0f;
    // Source channel feeding each output channel: mono feeds both, stereo maps left/right,
    // more channels give their first two.
    const int left = 0;
    const int right = pcm.channels >= 2 ? 1 : 0;
    auto sampleAt = [&](std::int64_t frame, int channel) {
        return static_cast<float>(
            pcm.samples[static_cast<std::size_t>(frame * pcm.channels + channel)]);
    };
    for (int i = 0; i < frames; ++i) {
        // Checked before reading, so the frame index below stays within the sound. Output frames
        // after the end keep what other voices put there.
        if (voice.position >= static_cast<double>(length)) {
            if (!voice.loop) {
                return false;
            }
            // Keeps the overshoot, so the loop stays in time: position 1000.5 of 1000 frames goes
            // on at 0.5.
            voice.position = std::fmod(voice.position, static_cast<double>(length));
        }
        const auto frame = static_cast<std::int64_t>(voice.position);
        const auto fraction = static_cast<float>(voice.position - static_cast<double>(frame));
        std::int64_t next = frame + 1;
        // The last frame has no successor: a loop blends into its first frame, while a single play
        // holds the last one.
        if (next >= length) {
            next = voice.loop ? 0 : frame;
        }
        for (int c = 0; c < _channels; ++c) {
            const int source = _channels == 1 ? left : (c == 0 ? left : right);
            // At position 10.25, frames valued 100 and 200 give 125.
            float value = sampleAt(frame, source) +
                          (sampleAt(next, source) - sampleAt(frame, source)) * fraction;
            if (_channels == 1 && pcm.channels >= 2) {
                value = 0.5f * (value + sampleAt(frame, right));
            }
            out[static_cast<std::ptrdiff_t>(i) * _channels + c] += value * gain;
        }
        voice.position += step;
    }
    // A voice that used up its sound exactly at the buffer's end finishes now, not one buffer
    // later.
    return voice.loop || voice.position < static_cast<double>(length);
}

VoiceMix::Voice* VoiceMix::Find(std::uint64_t id) {
    for (Voice& voice : _voices) {
        if (voice.id == id) {
            return &voice;
        }
    }
    return nullptr;
}

const VoiceMix::Voice* VoiceMix::Find(std::uint64_t id) const {
    for (const Voice& voice : _voices) {
        if (voice.id == id) {
            return &voice;
        }
    }
    return nullptr;
}

}  // namespace engine
