// SDL audio device set-up and the audio-thread callback.
#include "engine/audio/DeviceMixer.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/HeadlessMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlLibrary.h"

namespace engine {

// Opens an SDL audio device and plays a voice mix through it. Calls on voices take the device
// lock, which SDL also holds while it runs the callback, so the two do not touch the voices at the
// same time. Opening keeps a fixed order: load the library, start the audio subsystem, open the
// device paused, fit the mix to what the device accepted, then unpause. The opened mixer can then
// take over a headless mixer's voices and become the installed one.
DeviceMixer::Lock::Lock(std::uint32_t device) : _device(device) {
    Sdl().LockAudioDevice(_device);
}

DeviceMixer::Lock::~Lock() {
    Sdl().UnlockAudioDevice(_device);
}

std::unique_ptr<DeviceMixer> DeviceMixer::Open(const std::string& driver) {
    if (std::string missing; SdlLibrary::Load(missing) == nullptr) {
        Log::Info("no sound device (" + missing + "): sound stays silent");
        return nullptr;
    }
    if (!driver.empty()) {
        // SDL reads the hint while the subsystem starts, so it is set just around that call and
        // then reset, leaving later start-ups unaffected.
        Sdl().SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    }
    const bool initialised = Sdl().InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!driver.empty()) {
        Sdl().ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!initialised) {
        Log::Info(std::string("no sound device (") + Sdl().GetError() + "): sound stays silent");
        return nullptr;
    }
    // Made before the device because the callback needs its address as userdata. Device 0 means
    // not open, so the destructor leaves SDL alone when opening fails.
    auto mixer = std::unique_ptr<DeviceMixer>(new DeviceMixer(0, 48000, 2));
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &DeviceMixer::Fill;
    wanted.userdata = mixer.get();
    SDL_AudioSpec got{};
    mixer->_device =
        Sdl().OpenAudioDevice(nullptr, 0, &wanted, &got,
                              SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (mixer->_device == 0) {
        Log::Info(std::string("no sound device (") + Sdl().GetError() + "): sound stays silent");
        // Balances the InitSubSystem above, which the destructor will not do for device 0. The
        // error text is read first, while it still describes the failed open.
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device opens paused, so the mix can take the device's own rate before any callback.
    mixer->_mix = VoiceMix(got.freq, got.channels >= 2 ? 2 : 1);
    mixer->_deviceChannels = got.channels;
    if (got.channels > 2) {
        Log::Info("sound device has " + std::to_string(got.channels) +
                  " channels; playing stereo into the first two");
    }
    Sdl().PauseAudioDevice(mixer->_device, 0);
    Log::Info("sound device open: " + std::to_string(got.freq) + " Hz, " +
              std::to_string(got.channels) + " channels");
    return mixer;
}

std::future<std::unique_ptr<DeviceMixer>> DeviceMixer::OpenInBackground() {
    // A future from std::async waits for its thread on destruction, so dropping it early blocks
    // until Open has returned.
    return std::async(std::launch::async, [] { return Open(); });
}

void DeviceMixer::Adopt(std::vector<VoiceState> voices) {
    // One lock covers the whole list, so the callback cannot run with only some of the voices
    // moved.
    const Lock lock(_device);
    for (VoiceState& voice : voices) {
        _mix.Start(voice.id, std::move(voice.pcm), voice.volume, voice.loop, voice.position);
    }
}

void DeviceMixer::TakeOver(Mixer* previous) {
    // A null or non-headless previous mixer fails the cast, and then no voices are moved.
    if (auto* headless = dynamic_cast<HeadlessMixer*>(previous)) {
        Adopt(headless->TakeVoices());
    }
    SetPaused(previous != nullptr && previous->Paused());
    Mixer::SetInstance(this);
}

DeviceMixer::DeviceMixer(std::uint32_t device, int sampleRate, int channels)
    : _device(device), _mix(sampleRate, channels) {}

DeviceMixer::~DeviceMixer() {
    if (_device != 0) {
        Sdl().CloseAudioDevice(_device);
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void DeviceMixer::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto* mixer = static_cast<DeviceMixer*>(self);
    // For example, 8192 bytes of stereo are 2048 floats, which make 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / mixer->_deviceChannels;
    auto* out = reinterpret_cast<float*>(stream);
    // Returning before Mix leaves every voice at its position. The buffer still has to be written,
    // because SDL2 does not clear it before the callback.
    if (mixer->Paused()) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    if (mixer->_deviceChannels == mixer->_mix.Channels()) {
        mixer->_mix.Mix(out, frames);
        return;
    }
    // More than two device channels: mix stereo, then spread it into the first two.
    mixer->_scratch.resize(static_cast<std::size_t>(frames) * 2);
    mixer->_mix.Mix(mixer->_scratch.data(), frames);
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    for (int i = 0; i < frames; ++i) {
        // With six device channels, frame 1 lands in out[6] and out[7]; the other four channels
        // keep the zeros written above.
        out[i * mixer->_deviceChannels] = mixer->_scratch[static_cast<std::size_t>(i) * 2];
        out[i * mixer->_deviceChannels + 1] = mixer->_scratch[static_cast<std::size_t>(i) * 2 + 1];
    }
}

VoiceId DeviceMixer::StartVoice(std::shared_ptr<const PcmBuffer> pcm, float volume, bool loop) {
    if (pcm == nullptr || pcm->FrameCount() == 0) {
        Log::Warning("sound device: no sound to play");
        return 0;
    }
    const VoiceId id = NewVoiceId();
    const Lock lock(_device);
    _mix.Start(id, std::move(pcm), volume, loop);
    return id;
}

void DeviceMixer::StopVoice(VoiceId voice) {
    const Lock lock(_device);
    _mix.Stop(voice);
}

void DeviceMixer::SetVoiceVolume(VoiceId voice, float volume) {
    const Lock lock(_device);
    _mix.SetVolume(voice, volume);
}

void DeviceMixer::SetVoiceLoop(VoiceId voice, bool loop) {
    const Lock lock(_device);
    _mix.SetLoop(voice, loop);
}

bool DeviceMixer::IsVoicePlaying(VoiceId voice) const {
    const Lock lock(_device);
    return _mix.IsPlaying(voice);
}

std::int64_t DeviceMixer::VoicePosition(VoiceId voice) const {
    const Lock lock(_device);
    return _mix.Position(voice);
}

float DeviceMixer::VoiceVolume(VoiceId voice) const {
    const Lock lock(_device);
    return _mix.Volume(voice);
}

std::size_t DeviceMixer::VoiceCount() const {
    const Lock lock(_device);
    return _mix.Count();
}

}  // namespace engine
