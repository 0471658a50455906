// Playing journeys on the started game: steps act through the input driver, the calendar clock
// moves with the frames, and the first failing step stops the run with what was found.
#include "game/app/JourneyRun.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/screens/ScreensTest.h"

namespace screens_test {
namespace {

// Runs journey texts against a booted game and checks the exit code, both output streams and the
// clock. Play parses the text, empties the streams and hands the script to a new JourneyRun, so
// each call reports only on itself. The engine and the clock are the fixture's and carry over from
// one call to the next, which lets a test build on where the last journey ended.
class JourneyRunTest : public ScreensTest {
  protected:
    int Play(const std::string& text) {
        std::string error;
        const auto script = JourneyScript::Parse(text, "j.json", error);
        EXPECT_TRUE(script.has_value()) << error;
        // EXPECT_TRUE does not leave the function, so this return is what prevents reading an
        // empty optional. The -1 differs from the 0 of a passed run and the 1 of a failed step.
        if (!script) {
            return -1;
        }
        out.str("");
        err.str("");
        JourneyRun run(*engine, clock);
        return run.Play(*script, "j.json", out, err);
    }

    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(JourneyRunTest, AJourneyFromTheTitleIntoTheWorldPasses) {
    Boot();
    EXPECT_EQ(Play(R"({"steps": [
        {"do": "expectScene", "scene": "IntroScene"},
        {"do": "tap", "path": "UICanvas/EnterButton"},
        {"do": "waitFor", "scene": "WorldScene"},
        {"do": "expectScene", "scene": "WorldScene"}]})"),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "journey 'j.json': 4 steps passed\n");
    EXPECT_TRUE(SceneOpen("WorldScene"));
}

TEST_F(JourneyRunTest, TheFirstFailingStepStopsTheRunAndSaysWhatWasFound) {
    Boot();
    const struct {
        const char* steps;
        const char* message;
    } cases[] = {
        {R"({"do": "tap", "path": "UICanvas/NoSuchButton"})",
         "journey 'j.json' step 2 (tap): no object 'UICanvas/NoSuchButton' on screen\n"},
        {R"({"do": "expectScene", "scene": "WorldScene"})",
         "journey 'j.json' step 2 (expectScene): the scene is 'IntroScene', not 'WorldScene'\n"},
        {R"({"do": "waitFor", "scene": "MainScene", "seconds": 0.5})",
         "journey 'j.json' step 2 (waitFor): scene 'MainScene' not there after 0.500000 s\n"},
        {R"({"do": "expectText", "path": "UICanvas/EnterButton", "text": "Go"})",
         "journey 'j.json' step 2 (expectText): 'UICanvas/EnterButton' has no text\n"},
        {R"({"do": "expectActive", "path": "UICanvas/EnterButton", "active": false})",
         "journey 'j.json' step 2 (expectActive): 'UICanvas/EnterButton' is shown\n"},
        {R"({"do": "popup", "popup": "Lottery"})",
         "journey 'j.json' step 2 (popup): no popup kind 'Lottery'\n"},
        {R"({"do": "autoplay"})", "journey 'j.json' step 2 (autoplay): no battle on screen\n"},
    };
    for (const auto& c : cases) {
        // The zero-second wait passes first, which makes the tested step number 2 in each message.
        // The back step after it is there to be left undone. The cases share one boot, so the
        // later ones rely on the game still being on the intro scene.
        const std::string text = std::string(R"({"steps": [{"do": "wait", "seconds": 0}, )") +
                                 c.steps + R"(, {"do": "back"}]})";
        EXPECT_EQ(Play(text), 1) << c.steps;
        EXPECT_EQ(err.str(), c.message);
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(JourneyRunTest, TheCalendarMovesWithTheFramesAndJumpsWhenSet) {
    Boot();
    const engine::Ticks start = clock.Now();
    ASSERT_EQ(Play(R"({"steps": [{"do": "wait", "seconds": 2}]})"), 0) << err.str();
    // At 60 frames a second the two seconds are 120 frames, and the comparison is exact, so
    // rounding in the ticks added per frame would show.
    EXPECT_EQ(clock.Now() - start, 2 * engine::Clock::TicksPerSecond)
        << "120 frames are two seconds exactly";

    ASSERT_EQ(Play(R"({"steps": [{"do": "setClock", "clock": "2024-05-04 23:59:59"},
                                 {"do": "wait", "seconds": 1}]})"),
              0)
        << err.str();
    // One second after 23:59:59 is midnight, so the date has to roll over to the 5th as well.
    EXPECT_EQ(clock.Now(), engine::Clock::FromDate(2024, 5, 5));

    ASSERT_EQ(Play(R"({"steps": [{"do": "advanceClock", "seconds": 3600}]})"), 0) << err.str();
    // Continues from the midnight reached above: 3600 seconds give 01:00 exactly, so the jump may
    // not add any frame time of its own.
    EXPECT_EQ(clock.Now(), engine::Clock::FromDate(2024, 5, 5, 1, 0));
}

}  // namespace
}  // namespace screens_test
