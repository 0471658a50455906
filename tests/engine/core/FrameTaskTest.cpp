// Frame tasks: waits under different time scales, stopping, deactivation and nesting.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/TaskScheduler.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using test::EngineTest;
using test::TaskOwner;
using ::testing::ElementsAre;

// Runs coroutine tasks on a scene component and checks in which frame each step happens. The
// coroutines append to the shared `log`, mostly stamped by `At` with the frame count, and the
// tests step the engine with `Frames` before comparing the whole list. StartTask runs a task up to
// its first wait at frame 0, and later steps come from the frames. Many tests clear `log` after
// the setup so that only steps resumed afterwards remain.
class FrameTaskTest : public EngineTest {
  protected:
    // Members of this class are destroyed before those of the base, so without this reset `log`
    // would be gone while the engine still held tasks. Ending a task can run destructors that
    // append to `log`.
    ~FrameTaskTest() override { engine.reset(); }  // tasks may still write to `log` as they end

    TaskOwner* owner = Make("owner")->AddComponent<TaskOwner>();
    std::vector<std::string> log;

    // Notes the frame in which each step happens.
    std::string At(const std::string& what) {
        return what + "@" + std::to_string(engine->GetTime().FrameCount());
    }

    FrameTask Seconds(float s) {
        log.push_back(At("begin"));
        co_await WaitSeconds(s);
        log.push_back(At("end"));
    }
    FrameTask RealSeconds(float s) {
        log.push_back(At("begin"));
        co_await WaitRealSeconds(s);
        log.push_back(At("end"));
    }
    // `name` is taken by value because the coroutine keeps its own copy across waits. A reference
    // to the caller's temporary would dangle after the first suspension.
    FrameTask Ticker(std::string name) {
        for (;;) {
            log.push_back(At(name));
            co_await NextFrame();
        }
    }
};

TEST_F(FrameTaskTest, StartRunsToTheFirstWaitAtOnce) {
    owner->StartTask("Ticker", Ticker("t"));
    EXPECT_THAT(log, ElementsAre("t@0"));
    Frames(2);
    EXPECT_THAT(log, ElementsAre("t@0", "t@1", "t@2"));
}

struct ScaleCase {
    float scale;
    bool real;
    int expectedEndFrame;  // -1: never within the run
};

class FrameTaskScaleTest : public FrameTaskTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(FrameTaskScaleTest, OneSecondWait) {
    const ScaleCase c = GetParam();
    engine->GetTime().SetTimeScale(c.scale);
    // Both branches only create the coroutine; its "begin" entry is written when StartTask runs
    // the first step.
    owner->StartTask("Wait", c.real ? RealSeconds(1.0f) : Seconds(1.0f));
    // 200 frames leave room for the slowest finite case, which ends at frame 120, and still show
    // that a wait at scale 0 does not end.
    Frames(200);
    if (c.expectedEndFrame < 0) {
        EXPECT_THAT(log, ElementsAre("begin@0"));
        EXPECT_TRUE(owner->IsTaskRunning("Wait"));
    } else {
        EXPECT_THAT(log, ElementsAre("begin@0", "end@" + std::to_string(c.expectedEndFrame)));
        EXPECT_FALSE(owner->IsTaskRunning("Wait"));
    }
}

// A frame is 1/60 s of real time, so one scaled second takes 60 / scale frames: 60 at scale 1, 30
// at 2 and 120 at 0.5. At scale 0 scaled time stands still and the wait stays open, while the
// real-time wait takes 60 frames whatever the scale.
INSTANTIATE_TEST_SUITE_P(Scales, FrameTaskScaleTest,
                         ::testing::Values(ScaleCase{1.0f, false, 60}, ScaleCase{2.0f, false, 30},
                                           ScaleCase{0.0f, false, -1}, ScaleCase{0.0f, true, 60},
                                           ScaleCase{2.0f, true, 60}, ScaleCase{0.5f, false, 120}),
                         [](const ::testing::TestParamInfo<ScaleCase>& p) {
                             // Test names may not contain a dot, so the scale is written in
                             // tenths: 0.5 gives "ScaledAtScale5Tenths". The Real or Scaled prefix
                             // keeps cases with the same scale apart, as names must be unique.
                             const int tenths = static_cast<int>(p.param.scale * 10);
                             return std::string(p.param.real ? "Real" : "Scaled") + "AtScale" +
                                    std::to_string(tenths) + "Tenths";
                         });

TEST_F(FrameTaskTest, ZeroSecondWaitEndsNextFrame) {
    Frames(1);
    owner->StartTask("Wait", Seconds(0.0f));
    Frames(1);
    // A wait of zero seconds still suspends once; it does not go on within the step that began it.
    EXPECT_THAT(log, ElementsAre("begin@1", "end@2"));
}

TEST_F(FrameTaskTest, StopByNameStopsEveryTaskOfThatName) {
    owner->StartTask("A", Ticker("a1"));
    owner->StartTask("A", Ticker("a2"));
    owner->StartTask("B", Ticker("b"));
    owner->StopTask("A");
    log.clear();
    Frames(1);
    EXPECT_THAT(log, ElementsAre("b@1"));
    EXPECT_FALSE(owner->IsTaskRunning("A"));
    EXPECT_TRUE(owner->IsTaskRunning("B"));
}

TEST_F(FrameTaskTest, StopByNameOnlyAffectsItsOwnComponent) {
    auto* other = Make("other")->AddComponent<TaskOwner>();
    owner->StartTask("A", Ticker("mine"));
    other->StartTask("A", Ticker("theirs"));
    owner->StopTask("A");
    log.clear();
    Frames(1);
    EXPECT_THAT(log, ElementsAre("theirs@1"));
}

TEST_F(FrameTaskTest, TaskStoppingItselfEndsAtItsNextWait) {
    // The lambda is kept in a local because a coroutine lambda reads its captures through the
    // closure object. The closure must therefore outlive each resumed step; calling a temporary
    // lambda would leave `this` dangling after the first wait.
    auto selfStop = [this]() -> FrameTask {
        log.push_back("before");
        co_await NextFrame();
        // Stopping from inside cannot destroy the coroutine while it is executing, so the stop
        // takes effect only when control reaches the next wait.
        owner->StopTask("Self");
        log.push_back("after stop, same step");
        co_await NextFrame();
        log.push_back("never");
    };
    owner->StartTask("Self", selfStop());
    Frames(3);
    EXPECT_THAT(log, ElementsAre("before", "after stop, same step"));
    EXPECT_EQ(engine->Tasks().RunningCount(), 0u);
}

TEST_F(FrameTaskTest, HandleStopsOneTask) {
    TaskHandle first = owner->StartTask("T", Ticker("1"));
    owner->StartTask("T", Ticker("2"));
    EXPECT_TRUE(first.IsRunning());
    first.Stop();
    first.Stop();  // twice is harmless
    EXPECT_FALSE(first.IsRunning());
    log.clear();
    // The second ticker shares the name "T" but goes on, since a handle refers to one task and not
    // to its name.
    Frames(1);
    EXPECT_THAT(log, ElementsAre("2@1"));
}

TEST_F(FrameTaskTest, DeactivatingAParentStopsTasksBelowIt) {
    SceneObject* parent = Make("parent");
    auto* child = Make("child", parent)->AddComponent<TaskOwner>();
    child->StartTask("T", Ticker("child"));
    owner->StartTask("T", Ticker("bystander"));
    parent->SetActive(false);
    // Switching back on before the frame runs shows that the stop happened during deactivation,
    // not in a later check of the active state.
    parent->SetActive(true);
    log.clear();
    Frames(1);
    EXPECT_THAT(log, ElementsAre("bystander@1")) << "reactivation does not restart tasks";
}

TEST_F(FrameTaskTest, DisablingAComponentKeepsItsTasks) {
    owner->StartTask("T", Ticker("t"));
    owner->SetEnabled(false);
    log.clear();
    Frames(1);
    EXPECT_THAT(log, ElementsAre("t@1"));
}

TEST_F(FrameTaskTest, StartOnInactiveObjectIsRefused) {
    auto* hidden = Make("hidden", nullptr, false)->AddComponent<TaskOwner>();
    ScopedLogCapture capture;
    TaskHandle handle = hidden->StartTask("T", Ticker("t"));
    EXPECT_FALSE(handle.IsRunning());
    // Ticker logs before its first wait, so an empty log proves that the refused task did not run
    // even its first step.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Contains("'hidden' is inactive"));
}

TEST_F(FrameTaskTest, WaitingOnATaskThatEnds) {
    TaskHandle worker = owner->StartTask("Worker", Seconds(0.05f));  // ends at frame 3
    auto waiter = [this, worker]() -> FrameTask {
        co_await worker;
        log.push_back(At("worker done"));
    };
    owner->StartTask("Waiter", waiter());
    Frames(5);
    // At 1/60 s per frame, 0.05 s is three frames. The waiter goes on in the same frame in which
    // the worker ends, with no extra frame of delay.
    EXPECT_THAT(log, ElementsAre("begin@0", "end@3", "worker done@3"));
}

TEST_F(FrameTaskTest, WaitingOnATaskThatIsStopped) {
    TaskHandle worker = owner->StartTask("Worker", Ticker("w"));
    auto waiter = [this, worker]() -> FrameTask {
        co_await WaitTask(worker);
        log.push_back(At("released"));
    };
    owner->StartTask("Waiter", waiter());
    Frames(1);
    // The stop comes between frames, after the worker has logged frame 1. A stopped task counts as
    // ended for its waiter, which is released in the task step of frame 2.
    worker.Stop();
    Frames(1);
    EXPECT_THAT(log, ElementsAre("w@0", "w@1", "released@2"));
}

TEST_F(FrameTaskTest, WaitingOnAFinishedTaskContinuesAtOnce) {
    auto quick = []() -> FrameTask { co_return; };
    TaskHandle done = owner->StartTask("Quick", quick());
    EXPECT_FALSE(done.IsRunning());
    auto waiter = [this, done]() -> FrameTask {
        co_await done;
        log.push_back("went on");
    };
    owner->StartTask("Waiter", waiter());
    // No frame has been run, so waiting on an ended task did not suspend the waiter at all.
    EXPECT_THAT(log, ElementsAre("went on"));
}

TEST_F(FrameTaskTest, NestedTaskRunsInlineAndReturnsToCaller) {
    auto inner = [this]() -> FrameTask {
        log.push_back(At("inner begin"));
        co_await NextFrame();
        log.push_back(At("inner end"));
    };
    auto outer = [this, inner]() -> FrameTask {
        log.push_back(At("outer begin"));
        // The inner task's first step runs within the caller's step, hence both begin at frame 0.
        // When it finishes in frame 1 the caller goes on in that same frame.
        co_await inner();
        log.push_back(At("outer end"));
    };
    owner->StartTask("Outer", outer());
    Frames(2);
    EXPECT_THAT(log, ElementsAre("outer begin@0", "inner begin@0", "inner end@1", "outer end@1"));
}

// Writes to the log when destroyed. As a local inside a coroutine it shows when that coroutine's
// frame is released, even if the code after the wait is not reached. The log must outlive it,
// since it holds only a pointer.
struct Guard {
    std::vector<std::string>* log;
    std::string name;
    ~Guard() { log->push_back(name + " released"); }
};

TEST_F(FrameTaskTest, StoppingDuringANestedWaitReleasesEveryFrame) {
    auto inner = [this]() -> FrameTask {
        Guard g{&log, "inner"};
        co_await WaitSeconds(10);
    };
    auto outer = [this, inner]() -> FrameTask {
        Guard g{&log, "outer"};
        co_await inner();
        log.push_back("never");
    };
    owner->StartTask("Outer", outer());
    Frames(1);
    owner->StopTask("Outer");
    // The check needs no further frame: stopping a suspended task releases it at once, the nested
    // frame before the one that awaits it.
    EXPECT_THAT(log, ElementsAre("inner released", "outer released"));
}

TEST_F(FrameTaskTest, ExceptionInANestedTaskIsLoggedAndEndsTheTask) {
    auto failing = []() -> FrameTask {
        co_await NextFrame();
        throw std::runtime_error("bad wave data");
    };
    auto outer = [this, failing]() -> FrameTask {
        Guard g{&log, "outer"};
        // The exception leaves the nested task here, in the caller, and unwinds it. The guard is
        // released, "never" is skipped, and the message names the started task rather than the
        // nested one.
        co_await failing();
        log.push_back("never");
    };
    ScopedLogCapture capture;
    owner->StartTask("CoWave", outer());
    Frames(2);
    EXPECT_THAT(log, ElementsAre("outer released"));
    EXPECT_TRUE(
        capture.Contains("frame task 'CoWave' on 'owner' ended by an exception: bad wave data"))
        << capture.Text();
    EXPECT_EQ(engine->Tasks().RunningCount(), 0u);
}

TEST_F(FrameTaskTest, DestroyingTheComponentStopsItsTasks) {
    auto guarded = [this]() -> FrameTask {
        Guard g{&log, "task"};
        for (;;) {
            co_await NextFrame();
        }
    };
    owner->StartTask("T", guarded());
    // The object goes at the end of the frame, so the guard is released during the next Frames
    // call.
    SceneObject::Destroy(&owner->GetObject());
    Frames(1);
    EXPECT_THAT(log, ElementsAre("task released"));
    EXPECT_EQ(engine->Tasks().RunningCount(), 0u);
}

TEST_F(FrameTaskTest, TaskStartedDuringTheTaskStepIsNotResumedTwice) {
    auto starter = [this]() -> FrameTask {
        co_await NextFrame();
        // "Late" takes its first step inside this call, during the task step of frame 1. If the
        // running pass also picked up the new task, "late@1" would appear twice.
        owner->StartTask("Late", Ticker("late"));
    };
    owner->StartTask("Starter", starter());
    Frames(2);
    EXPECT_THAT(log, ElementsAre("late@1", "late@2"));
}

TEST_F(FrameTaskTest, TaskStoppedByATaskItStartedEndsAtItsNextWait) {
    auto victim = [this]() -> FrameTask {
        auto killer = [this]() -> FrameTask {
            // The victim is still on the call stack here: it started the killer from its own first
            // step. The stop may only mark it, since destroying its frame now would leave the
            // outer call with nothing to return to.
            owner->StopTask("Victim");
            co_return;
        };
        owner->StartTask("Killer", killer());
        log.push_back("victim goes on to its wait");
        co_await NextFrame();
        log.push_back("never");
    };
    owner->StartTask("Victim", victim());
    Frames(2);
    EXPECT_THAT(log, ElementsAre("victim goes on to its wait"));
}

TEST_F(FrameTaskTest, EngineShutdownWithWaitingTasksLeaksNothing) {
    auto guarded = [this]() -> FrameTask {
        Guard g{&log, "waiting"};
        co_await WaitSeconds(100);
    };
    owner->StartTask("T", guarded());
    // The wait has about 100 seconds left, so only the shutdown can release the guard. `owner`
    // must not be used after this.
    engine.reset();
    EXPECT_THAT(log, ElementsAre("waiting released"));
}

}  // namespace
}  // namespace engine
