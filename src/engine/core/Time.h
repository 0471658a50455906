// Frame time: the global time scale, scaled and real delta time, totals and the frame count.
#pragma once

#include <cstdint>

namespace engine {

class Time {
  public:
    /// Longest real step one frame may take; a stall (debugger, window drag) counts as this.
    static constexpr double kMaxRealDelta = 1.0 / 3.0;

    /// Starts a new frame after `realDelta` seconds of real time.
    void BeginFrame(double realDelta);

    [[nodiscard]] float DeltaTime() const { return _deltaTime; }
    [[nodiscard]] float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    [[nodiscard]] float TimeScale() const { return _timeScale; }
    /// Negative scales are refused (logged) and keep the old value.
    void SetTimeScale(float scale);
    /// Scaled seconds since the engine started.
    [[nodiscard]] double ScaledTotal() const { return _scaledTotal; }
    /// Real seconds since the engine started.
    [[nodiscard]] double RealTotal() const { return _realTotal; }
    /// Frames begun so far; the first frame is frame 1.
    [[nodiscard]] std::uint64_t FrameCount() const { return _frameCount; }

    // The running engine's clock, for game code (`Time::Delta()` and friends).
    [[nodiscard]] static Time& Current();
    static void SetCurrent(Time* time);
    [[nodiscard]] static float Delta() { return Current().DeltaTime(); }
    [[nodiscard]] static float UnscaledDelta() { return Current().UnscaledDeltaTime(); }
    [[nodiscard]] static float Scale() { return Current().TimeScale(); }
    static void SetScale(float scale) { Current().SetTimeScale(scale); }

  private:
    float _timeScale = 1.0f;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    double _scaledTotal = 0;
    double _realTotal = 0;
    std::uint64_t _frameCount = 0;
};

}  // namespace engine
