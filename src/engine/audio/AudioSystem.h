// The audio step of one engine: once a frame (in FramePhase::Animation) it tells the installed
// mixer how much real time passed, so headless voices keep time with the frames.
//
// Made on first use by Of(), like the physics world and the animation system: the frame hook's
// callable owns it and a registry keyed by Engine* finds it again until the engine goes. Audio
// plays in real time: the global time scale (pause included) does not slow it.
#pragma once

namespace engine {

class Engine;

class AudioSystem {
  public:
    /// Makes sure `engine` advances the mixer every frame.
    static void Attach(Engine& engine);
    /// Attach for the running engine; logged and ignored when none runs.
    static void AttachCurrent();

    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

  private:
    explicit AudioSystem(Engine& engine);
};

}  // namespace engine
