// The sound output the engine plays through: voices that each play one decoded sound, started,
// stopped and adjusted from the main thread.
//
// The device mixer (over SDL audio) and the HeadlessMixer implement it; the engine uses the
// installed one (Instance). Voice ids are unique across every mixer of the run, so an id kept
// from a mixer that was since replaced is simply unknown to the new one: every call on an
// unknown or finished voice does nothing and reports "not playing".
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/resources/PcmBuffer.h"

namespace engine {

/// A playing sound; 0 is no voice.
using VoiceId = std::uint64_t;

/// One playing voice as a mixer hands it to the next (the headless mixer of the first frames to
/// the sound device once it has opened): same id, sound, volume, loop and place.
struct VoiceState {
    VoiceId id = 0;
    std::shared_ptr<const PcmBuffer> pcm;
    float volume = 1;
    bool loop = false;
    double position = 0;  // source frames
};

class Mixer {
  public:
    Mixer() = default;
    /// A mixer destroyed while installed uninstalls itself (logged).
    virtual ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Starts playing `pcm` from its first frame at `volume` (0..1). The mixer shares the
    /// buffer until the voice ends. 0 (logged) for a null or empty buffer.
    virtual VoiceId StartVoice(std::shared_ptr<const PcmBuffer> pcm, float volume, bool loop) = 0;
    /// Ends the voice at once.
    virtual void StopVoice(VoiceId voice) = 0;
    /// Volume 0..1 (clamped), from the next sample on.
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    /// A looping voice starts over at its end; a voice no longer looping ends there.
    virtual void SetVoiceLoop(VoiceId voice, bool loop) = 0;

    /// True until the voice has played its last frame (never, while it loops) or is stopped.
    [[nodiscard]] virtual bool IsVoicePlaying(VoiceId voice) const = 0;
    /// Frames from the start of the sound to where the voice is now (within one pass of a
    /// loop); -1 when the voice is not playing.
    [[nodiscard]] virtual std::int64_t VoicePosition(VoiceId voice) const = 0;
    /// The voice's volume; 0 when it is not playing.
    [[nodiscard]] virtual float VoiceVolume(VoiceId voice) const = 0;
    /// Voices playing now.
    [[nodiscard]] virtual std::size_t VoiceCount() const = 0;

    /// The engine calls this once a frame with the frame's real (unscaled) seconds. A mixer
    /// driven by the sound device ignores it; the headless one plays on by that much.
    virtual void Advance(double realSeconds) = 0;

    /// Holds every voice where it is (the output is silent) until resumed; voices started
    /// meanwhile wait too. A full-screen advert pauses the game's sound this way.
    void SetPaused(bool paused) { _paused.store(paused, std::memory_order_relaxed); }
    [[nodiscard]] bool Paused() const { return _paused.load(std::memory_order_relaxed); }

    /// The installed mixer, else the current engine's (given to it, or its own HeadlessMixer,
    /// logged once); a process-wide one outside engines.
    [[nodiscard]] static Mixer& Instance();
    /// Installs `mixer` for every engine of the process (not owned; it must outlive its
    /// installation); nullptr uninstalls.
    static void SetInstance(Mixer* mixer);
    /// The installed mixer, or nullptr; unlike Instance() this never falls back.
    [[nodiscard]] static Mixer* Installed();

  protected:
    /// A fresh id, never handed out before in this run.
    [[nodiscard]] static VoiceId NewVoiceId();

  private:
    // Read by the sound device's thread.
    std::atomic<bool> _paused{false};
};

}  // namespace engine
