// What the game asks of the display: keep the screen awake, and a frame rate. The windowed loop
// applies them each frame; without a window they are only kept.
#pragma once

namespace engine {

class DisplayRequests {
  public:
    static constexpr int kDefaultFrameRate = 60;

    /// While on, the screen does not dim or sleep (off: the system decides).
    static void SetKeepAwake(bool keepAwake) { _keepAwake = keepAwake; }
    [[nodiscard]] static bool KeepAwake() { return _keepAwake; }

    /// Frames per second the loop holds when the display does not pace frames; values below 1
    /// are refused (logged).
    static void SetTargetFrameRate(int framesPerSecond);
    [[nodiscard]] static int TargetFrameRate() { return _frameRate; }

  private:
    static inline bool _keepAwake = false;
    static inline int _frameRate = kDefaultFrameRate;
};

}  // namespace engine
