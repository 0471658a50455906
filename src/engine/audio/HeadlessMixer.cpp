// Voices that keep time without making sound.
#include "engine/audio/HeadlessMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Keeps voices as positions that move only when Advance is called, without producing samples. A
// voice exists in the list exactly as long as it plays, so being found by id is what playing
// means, and stopping or finishing is removal. Setters and queries go through Find, which makes
// unknown ids harmless: setters do nothing and queries give their "not playing" value.
float ClampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

VoiceId HeadlessMixer::StartVoice(std::shared_ptr<const PcmBuffer> pcm, float volume, bool loop) {
    // Advance divides by the frame count when it wraps and moves by the sample rate, so neither
    // may be zero for a stored voice.
    if (pcm == nullptr || pcm->FrameCount() == 0 || pcm->sampleRate <= 0) {
        Log::Warning("HeadlessMixer: no sound to play (empty or missing buffer)");
        return 0;
    }
    Voice voice;
    voice.id = NewVoiceId();
    voice.pcm = std::move(pcm);
    voice.volume = ClampVolume(volume);
    voice.loop = loop;
    _voices.push_back(std::move(voice));
    return _voices.back().id;
}

void HeadlessMixer::StopVoice(VoiceId voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void HeadlessMixer::SetVoiceVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->volume = ClampVolume(volume);
    }
}

void HeadlessMixer::SetVoiceLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) {
        v->loop = loop;
    }
}

bool HeadlessMixer::IsVoicePlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

std::int64_t HeadlessMixer::VoicePosition(VoiceId voice) const {
    const Voice* v = Find(voice);
    // The position is fractional and is cut down to a whole frame: 100.75 reports 100.
    return v != nullptr ? static_cast<std::int64_t>(v->position) : -1;
}

float HeadlessMixer::VoiceVolume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr ? v->volume : 0.0f;
}

std::vector<VoiceId> HeadlessMixer::Voices() const {
    std::vector<VoiceId> ids;
    ids.reserve(_voices.size());
    for (const Voice& v : _voices) {
        ids.push_back(v.id);
    }
    return ids;
}

void HeadlessMixer::Advance(double realSeconds) {
    // Written as a negated comparison so that NaN is turned away too, along with zero and negative
    // times.
    if (!(realSeconds > 0) || !std::isfinite(realSeconds) || Paused()) {
        return;
    }
    for (Voice& v : _voices) {
        const auto frames = static_cast<double>(v.pcm->FrameCount());
        // Half a second of a 44100 Hz sound moves the voice 22050 frames.
        v.position += realSeconds * v.pcm->sampleRate;
        if (v.position >= frames && v.loop) {
            // The remainder copes with a step longer than the whole sound: position 2500 in a
            // 1000-frame loop becomes 500.
            v.position = std::fmod(v.position, frames);
        }
    }
    // Looping voices were wrapped below their length above, so only voices that do not loop are
    // removed here.
    std::erase_if(_voices, [](const Voice& v) {
        return v.position >= static_cast<double>(v.pcm->FrameCount());
    });
}

HeadlessMixer::Voice* HeadlessMixer::Find(VoiceId voice) {
    for (Voice& v : _voices) {
        if (v.id == voice) {
            return &v;
        }
    }
    return nullptr;
}

const HeadlessMixer::Voice* HeadlessMixer::Find(VoiceId voice) const {
    for (const Voice& v : _voices) {
        if (v.id == voice) {
            return &v;
        }
    }
    return nullptr;
}

}  // namespace engine
