// A service's frame step: deferred work runs in the next frame, the hook goes when idle, and
// an engine destroyed under it leaves no dangling hook behind.
#include "engine/platform/ServiceFrameHook.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

TEST(ServiceFrameHookTest, WorkRunsInTheNextFrameAndWorkQueuedThenWaitsAnother) {
    Engine engine;
    ServiceFrameHook hook;
    std::vector<int> order;
    hook.Later([&] {
        order.push_back(1);
        hook.Later([&] { order.push_back(2); });
    });
    EXPECT_TRUE(order.empty());
    engine.RunFrames(1);
    EXPECT_EQ(order, std::vector{1});
    engine.RunFrames(1);
    EXPECT_EQ(order, (std::vector{1, 2}));
    engine.RunFrames(1);
    EXPECT_FALSE(hook.Armed()) << "an idle hook stays in the frame";
}

TEST(ServiceFrameHookTest, WithoutAnEngineWorkRunsAtOnce) {
    ServiceFrameHook hook;
    int runs = 0;
    hook.Later([&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST(ServiceFrameHookTest, SurvivesTheEngineGoingFirst) {
    ServiceFrameHook hook;
    int runs = 0;
    {
        auto first = std::make_unique<Engine>();
        hook.Later([&] { ++runs; });
        hook.Later([&] { ++runs; });
        EXPECT_TRUE(hook.Armed());
    }  // destroyed with work still queued
    EXPECT_FALSE(hook.Armed());
    Engine second;
    hook.Later([&] { ++runs; });
    second.RunFrames(1);
    EXPECT_EQ(runs, 3) << "work queued under the first engine is delivered in the second";
}

}  // namespace
}  // namespace engine
