// The web build's sound device: the same VoiceMix as on the desktop, streamed into one OpenAL
// source (Emscripten's OpenAL runs on the page's Web Audio context).
//
// There is no audio thread in the page: a 20 ms timer tops the source's queue up to about
// 130 ms of mixed sound, so a slow frame does not starve it. Browsers hold a page's audio until
// the player first touches it; the page's script resumes the context on the first tap and
// suspends it while the page is hidden (WebPlatform.js), which stops this queue from draining.
#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/audio/DeviceMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kQueuedBuffers = 6;
constexpr double kTopUpMilliseconds = 20;

struct AlOutput {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    std::vector<ALuint> spare;  // buffers not queued
    long timer = 0;
    DeviceMixer* mixer = nullptr;
    std::vector<float> mixed;
    std::vector<std::int16_t> samples;
};

AlOutput& Output() {
    static AlOutput output;
    return output;
}

}  // namespace

// One thread in the page: nothing to lock.
DeviceMixer::Lock::Lock(std::uint32_t device) : _device(device) {
    (void)_device;
}

DeviceMixer::Lock::~Lock() = default;

std::unique_ptr<DeviceMixer> DeviceMixer::Open(const std::string& driver) {
    AlOutput& out = Output();
    if (out.mixer != nullptr) {
        Log::Info("sound device already open: sound stays silent here");
        return nullptr;
    }
    if (!driver.empty()) {
        Log::Info("sound device: the web build has one driver; '" + driver + "' ignored");
    }
    out.device = alcOpenDevice(nullptr);
    if (out.device == nullptr) {
        Log::Info("no sound device (the browser has no Web Audio): sound stays silent");
        return nullptr;
    }
    out.context = alcCreateContext(out.device, nullptr);
    if (out.context == nullptr || alcMakeContextCurrent(out.context) == ALC_FALSE) {
        Log::Info("no sound device (no OpenAL context): sound stays silent");
        if (out.context != nullptr) {
            alcDestroyContext(out.context);
        }
        alcCloseDevice(out.device);
        out = {};
        return nullptr;
    }
    alGenSources(1, &out.source);
    out.spare.resize(kQueuedBuffers);
    alGenBuffers(kQueuedBuffers, out.spare.data());
    auto mixer = std::unique_ptr<DeviceMixer>(new DeviceMixer(1, kRate, kChannels));
    mixer->_deviceChannels = kChannels;
    out.mixer = mixer.get();
    out.timer = emscripten_set_interval(
        [](void* self) { static_cast<DeviceMixer*>(self)->Fill(self, nullptr, 0); },
        kTopUpMilliseconds, mixer.get());
    Log::Info("sound device open: " + std::to_string(kRate) + " Hz, " + std::to_string(kChannels) +
              " channels (Web Audio)");
    return mixer;
}

DeviceMixer::DeviceMixer(std::uint32_t device, int sampleRate, int channels)
    : _device(device), _mix(sampleRate, channels) {}

DeviceMixer::~DeviceMixer() {
    AlOutput& out = Output();
    if (_device == 0 || out.mixer != this) {
        return;
    }
    emscripten_clear_interval(out.timer);
    alSourceStop(out.source);
    ALint queued = 0;
    alGetSourcei(out.source, AL_BUFFERS_QUEUED, &queued);
    std::vector<ALuint> buffers(static_cast<std::size_t>(queued));
    if (queued > 0) {
        alSourceUnqueueBuffers(out.source, queued, buffers.data());
    }
    buffers.insert(buffers.end(), out.spare.begin(), out.spare.end());
    alDeleteSources(1, &out.source);
    alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(out.context);
    alcCloseDevice(out.device);
    out = {};
}

// Tops the source's queue up (the timer calls this; the stream arguments are unused here).
void DeviceMixer::Fill(void* self, std::uint8_t* /*stream*/, int /*bytes*/) {
    auto* mixer = static_cast<DeviceMixer*>(self);
    AlOutput& out = Output();
    ALint processed = 0;
    alGetSourcei(out.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(out.source, 1, &buffer);
        out.spare.push_back(buffer);
    }
    out.mixed.resize(static_cast<std::size_t>(kBufferFrames) * kChannels);
    out.samples.resize(out.mixed.size());
    while (!out.spare.empty()) {
        mixer->_mix.Mix(out.mixed.data(), kBufferFrames);
        std::transform(out.mixed.begin(), out.mixed.end(), out.samples.begin(), [](float value) {
            return static_cast<std::int16_t>(std::clamp(value, -1.0F, 1.0F) * 32767.0F);
        });
        const ALuint buffer = out.spare.back();
        out.spare.pop_back();
        alBufferData(buffer, AL_FORMAT_STEREO16, out.samples.data(),
                     static_cast<ALsizei>(out.samples.size() * sizeof(std::int16_t)), kRate);
        alSourceQueueBuffers(out.source, 1, &buffer);
    }
    ALint state = 0;
    alGetSourcei(out.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        alSourcePlay(out.source);  // the first fill, or the queue ran dry
    }
}

VoiceId DeviceMixer::StartVoice(std::shared_ptr<const PcmBuffer> pcm, float volume, bool loop) {
    if (pcm == nullptr || pcm->FrameCount() == 0) {
        Log::Warning("sound device: no sound to play");
        return 0;
    }
    const VoiceId id = NewVoiceId();
    _mix.Start(id, std::move(pcm), volume, loop);
    return id;
}

void DeviceMixer::StopVoice(VoiceId voice) {
    _mix.Stop(voice);
}

void DeviceMixer::SetVoiceVolume(VoiceId voice, float volume) {
    _mix.SetVolume(voice, volume);
}

void DeviceMixer::SetVoiceLoop(VoiceId voice, bool loop) {
    _mix.SetLoop(voice, loop);
}

bool DeviceMixer::IsVoicePlaying(VoiceId voice) const {
    return _mix.IsPlaying(voice);
}

std::int64_t DeviceMixer::VoicePosition(VoiceId voice) const {
    return _mix.Position(voice);
}

float DeviceMixer::VoiceVolume(VoiceId voice) const {
    return _mix.Volume(voice);
}

std::size_t DeviceMixer::VoiceCount() const {
    return _mix.Count();
}

}  // namespace engine
