// Playing a journey step by step on the running game.
#include "game/app/JourneyRun.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FakeClock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/battle/GameController.h"
#include "game/battle/bot/BattleBot.h"
#include "game/ui/E_POPUP.h"
#include "game/ui/PopupController.h"

namespace {

// Turns journey steps into input, frames and clock changes on a live engine, and checks what the
// scene shows. Play hands each step to PlayStep, which returns an empty string on success or the
// reason for failure. All time passes through Frame, which runs the engine for one step of this
// length and then moves the calendar clock. Input steps queue their work in the driver and run
// frames until it is used up, so the next step starts from the settled result.
constexpr double kStep = 1.0 / 60.0;

// Rounds up to whole frames: 0.5 s gives 30, and 0.51 s (30.6) gives 31. The small subtraction
// keeps a quotient that lands a hair above a whole number from costing an extra frame.
int FramesFor(double seconds) {
    return static_cast<int>(std::ceil(seconds / kStep - 1e-9));
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

// Frames count from the clock's time at construction until a step sets or advances it.
JourneyRun::JourneyRun(engine::Engine& engine, engine::FakeClock& clock)
    : _engine(engine), _clock(clock), _driver(engine), _jumpedTo(clock.Now()) {}

int JourneyRun::Play(const JourneyScript& script, const std::string& name, std::ostream& out,
                     std::ostream& err) {
    // Later steps build on the state left by earlier ones, so the first failure ends the run;
    // steps are numbered from 1 in the message.
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const JourneyStep& step = script.steps[i];
        const std::string problem = PlayStep(step);
        if (!problem.empty()) {
            err << "journey '" << name << "' step " << (i + 1) << " (" << step.what
                << "): " << problem << '\n';
            return 1;
        }
    }
    out << "journey '" << name << "': " << script.steps.size() << " steps passed\n";
    return 0;
}

std::string JourneyRun::PlayStep(const JourneyStep& step) {
    using Kind = JourneyStep::Kind;
    const auto missing = [&step] { return "no object " + Quoted(step.path) + " on screen"; };
    switch (step.kind) {
        case Kind::Tap:
            if (!_driver.TapOn(step.path)) {
                return missing();
            }
            PlayQueued();
            return {};
        case Kind::Press:
            if (!_driver.PressOn(step.path)) {
                return missing();
            }
            PlayQueued();
            return {};
        case Kind::Drag:
            if (!_driver.DragToObject(step.path, step.steps)) {
                return missing();
            }
            PlayQueued();
            return {};
        case Kind::Release:
            _driver.Release();
            PlayQueued();
            return {};
        case Kind::Back:
            _driver.Back();
            PlayQueued();
            return {};
        case Kind::Wait:
            for (int frame = FramesFor(step.seconds); frame > 0; --frame) {
                Frame();
            }
            return {};
        case Kind::WaitFor: {
            // A path takes precedence over a scene name, and the object must be active along with
            // its parents, not merely exist.
            const auto reached = [this, &step] {
                if (!step.path.empty()) {
                    const engine::SceneObject* object = engine::InputDriver::FindByPath(step.path);
                    return object != nullptr && object->ActiveInHierarchy();
                }
                return _engine.ActiveScene().Name() == step.scene;
            };
            // The condition is tested before the first frame and again after the last. With 0.05
            // s, that is 3 frames and up to 4 tests; a condition that already holds costs no
            // frame.
            for (int frame = FramesFor(step.seconds); !reached(); --frame) {
                if (frame <= 0) {
                    return (step.path.empty() ? "scene " + Quoted(step.scene)
                                              : "object " + Quoted(step.path)) +
                           " not there after " + std::to_string(step.seconds) + " s";
                }
                Frame();
            }
            return {};
        }
        case Kind::SetClock:
            _clock.Set(step.clock);
            // Without this the next Frame would work out the time from the old base and undo the
            // jump.
            Jumped();
            return {};
        case Kind::AdvanceClock:
            _clock.AdvanceSeconds(step.seconds);
            Jumped();
            return {};
        case Kind::ExpectText: {
            const engine::SceneObject* object = engine::InputDriver::FindByPath(step.path);
            if (object == nullptr) {
                return missing();
            }
            const auto* text = object->GetComponent<engine::Text>();
            if (text == nullptr) {
                return Quoted(step.path) + " has no text";
            }
            if (text->GetText() != step.text) {
                return Quoted(step.path) + " reads " + Quoted(text->GetText()) + ", not " +
                       Quoted(step.text);
            }
            return {};
        }
        case Kind::ExpectActive: {
            const engine::SceneObject* object = engine::InputDriver::FindByPath(step.path);
            // A hidden object is still found here, so a path that matches nothing fails the step
            // even when the object is expected to be inactive.
            if (object == nullptr) {
                return "no object " + Quoted(step.path);
            }
            if (object->ActiveInHierarchy() != step.active) {
                return Quoted(step.path) + (step.active ? " is not shown" : " is shown");
            }
            return {};
        }
        case Kind::ExpectScene:
            if (_engine.ActiveScene().Name() != step.scene) {
                return "the scene is " + Quoted(_engine.ActiveScene().Name()) + ", not " +
                       Quoted(step.scene);
            }
            return {};
        case Kind::Popup: {
            const auto kind = PopupOfName(step.popup);
            if (!kind) {
                return "no popup kind " + Quoted(step.popup);
            }
            if (PopupController::instance == nullptr) {
                return "no popups here (the game has not started up)";
            }
            // Asking for the popup is what opens it; the frame run afterwards lets the engine
            // process it before the next step.
            if (PopupController::instance->GetPopup<PopupBase>(*kind) == nullptr) {
                return "the popup " + Quoted(step.popup) + " did not open";
            }
            Frame();
            return {};
        }
        case Kind::Autoplay:
            return Autoplay();
    }
    // Reached only by a kind that matches no case above.
    return "unknown step";
}

std::string JourneyRun::Autoplay() {
    if (GameController::instance == nullptr) {
        return "no battle on screen";
    }
    BattleBot bot(_engine);
    for (int frame = 0; !bot.Finished(); ++frame) {
        // Tested after Finished, so a battle that ends on exactly the last allowed frame still
        // passes.
        if (frame >= kBattleFrameLimit) {
            return "the battle did not end within " + std::to_string(kBattleFrameLimit) + " frames";
        }
        // The bot acts first, so the frame that follows plays out its move.
        bot.Step();
        Frame();
    }
    return {};
}

void JourneyRun::Frame() {
    // The engine runs before the clock moves, so code in this frame still reads the time reached
    // by the previous one.
    _engine.RunFrames(1, kStep);
    // Counted from the last jump so that 60 frames are exactly one second on the calendar.
    ++_framesSinceJump;
    // Worked out from the base each time, so rounding never adds up. If a second had 1,000 ticks,
    // a frame would be 16.67: adding a rounded 17 sixty times would give 1,020, while rounding the
    // product gives 1,000.
    _clock.Set(_jumpedTo + static_cast<engine::Ticks>(std::llround(
                               static_cast<double>(_framesSinceJump) *
                               static_cast<double>(engine::Clock::TicksPerSecond) * kStep)));
}

void JourneyRun::Jumped() {
    // Read back from the clock, so the same call serves both setting and advancing it.
    _jumpedTo = _clock.Now();
    _framesSinceJump = 0;
}

void JourneyRun::PlayQueued() {
    // Relies on the frames to use up the driver's queue; with nothing queued, no frame runs.
    while (_driver.PendingFrames() > 0) {
        Frame();
    }
}
