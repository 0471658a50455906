// The log capture that other tests rely on to check their messages.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LogTest, CaptureCollectsLinesAndRestoresPreviousSink) {
    ScopedLogCapture outer;
    {
        ScopedLogCapture inner;
        Log::Warning("missing resource \"CSV/Nope\"");
        EXPECT_TRUE(inner.Contains("CSV/Nope"));
        EXPECT_EQ(inner.Lines().at(0).level, LogLevel::Warning);
    }
    Log::Error("after inner capture");
    ASSERT_EQ(outer.Lines().size(), 1u);
    EXPECT_EQ(outer.Lines()[0].text, "after inner capture");
}

}  // namespace
}  // namespace engine
