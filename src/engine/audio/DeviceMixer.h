// The mixer that plays through the sound device (SDL audio): voices are summed on the audio
// thread by a VoiceMix under the device's lock.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/VoiceMix.h"

namespace engine {

class DeviceMixer : public Mixer {
  public:
    /// Opens the default sound device (or the SDL audio driver `driver`, for tests) for 48 kHz
    /// stereo output; nullptr (logged as info) when there is no device, and the caller keeps the
    /// headless mixer.
    [[nodiscard]] static std::unique_ptr<DeviceMixer> Open(const std::string& driver = "");
    /// Opens the device on a thread of its own, so the first frames need not wait for it (with
    /// no device SDL's audio start-up can take a tenth of a second or more). Poll the future
    /// once a frame; it gives what Open gives.
    [[nodiscard]] static std::future<std::unique_ptr<DeviceMixer>> OpenInBackground();
    ~DeviceMixer() override;

    /// Takes on voices another mixer started (same ids, from where they were).
    void Adopt(std::vector<VoiceState> voices);
    /// Installs this mixer in place of `previous` (the mixer the first frames played on while
    /// the device opened; may be null): a headless mixer's voices go on here with the same ids,
    /// so callers holding them keep control, and a pause (an advert) holds here too.
    void TakeOver(Mixer* previous);

    VoiceId StartVoice(std::shared_ptr<const PcmBuffer> pcm, float volume, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoiceLoop(VoiceId voice, bool loop) override;
    [[nodiscard]] bool IsVoicePlaying(VoiceId voice) const override;
    [[nodiscard]] std::int64_t VoicePosition(VoiceId voice) const override;
    [[nodiscard]] float VoiceVolume(VoiceId voice) const override;
    [[nodiscard]] std::size_t VoiceCount() const override;
    /// The device keeps its own time.
    void Advance(double /*realSeconds*/) override {}

    /// The output the device accepted.
    [[nodiscard]] int SampleRate() const { return _mix.SampleRate(); }
    [[nodiscard]] int Channels() const { return _mix.Channels(); }

  private:
    DeviceMixer(std::uint32_t device, int sampleRate, int channels);
    static void Fill(void* self, std::uint8_t* stream, int bytes);

    // RAII for the device lock: the audio thread does not run Fill while it is held.
    class Lock {
      public:
        explicit Lock(std::uint32_t device);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        std::uint32_t _device;
    };

    std::uint32_t _device;
    VoiceMix _mix;
    int _deviceChannels = 2;
    std::vector<float> _scratch;  // audio thread only
};

}  // namespace engine
