// Plays a journey (JourneyScript) on the running game as a player would: every input goes
// through the input driver, time passes only in frames of 1/60 s, and the calendar clock is a
// settable one that moves on with the frames.
#pragma once

#include <ostream>
#include <string>

#include "engine/app/InputDriver.h"
#include "engine/core/Clock.h"
#include "game/app/JourneyScript.h"

namespace engine {
class Engine;
class FakeClock;
}  // namespace engine

class JourneyRun {
  public:
    /// Frames the battle bot may take before the battle counts as not ending.
    static constexpr int kBattleFrameLimit = 20000;

    /// Plays on `engine` (the game started up), moving `clock` on with the frames. `engine` and
    /// `clock` must outlive the run.
    JourneyRun(engine::Engine& engine, engine::FakeClock& clock);

    /// Plays every step of `script` in order and stops at the first that fails: 0 when all
    /// passed (one line on `out`), 1 when a step failed (one line on `err` naming `name`, the
    /// step's number and what was found instead).
    int Play(const JourneyScript& script, const std::string& name, std::ostream& out,
             std::ostream& err);

  private:
    // An empty string when the step passed, else what went wrong.
    std::string PlayStep(const JourneyStep& step);
    std::string Autoplay();
    // Runs one frame and moves the clock on by its length.
    void Frame();
    // Runs frames until the driver's queue has been played.
    void PlayQueued();
    // The clock was set: frames count on from its new time.
    void Jumped();

    engine::Engine& _engine;
    engine::FakeClock& _clock;
    engine::InputDriver _driver;
    engine::Ticks _jumpedTo = 0;
    long long _framesSinceJump = 0;
};
