// Reading journey files: every step kind with its fields, and a clear message for a bad file.
#include "game/app/JourneyScript.h"

#include <gtest/gtest.h>

namespace {

using Kind = JourneyStep::Kind;

// Checks the reading of journeys without an engine, through Parse for text, Load for a path and
// ParseTime for a single time. Each gives an optional that is empty on failure, and the first two
// also write a message to the error string passed in. The tests compare parsed steps field by
// field, including defaults for fields left out, and hold most messages to their exact wording, so
// a change of wording has to be made here too.
TEST(JourneyScriptTest, ReadsEveryStepKindWithItsFields) {
    std::string error;
    const auto script = JourneyScript::Parse(R"({"clock": "2024-05-04 23:59:30", "steps": [
        {"do": "tap", "path": "UICanvas/EnterButton"},
        {"do": "press", "path": "A/B"},
        {"do": "drag", "path": "A/C", "steps": 3},
        {"do": "release"},
        {"do": "back"},
        {"do": "wait", "seconds": 1.5},
        {"do": "waitFor", "scene": "WorldScene"},
        {"do": "waitFor", "path": "A/D", "seconds": 2},
        {"do": "setClock", "clock": "2024-05-05 00:00"},
        {"do": "advanceClock", "seconds": 900},
        {"do": "expectText", "path": "A/E", "text": "1,000"},
        {"do": "expectActive", "path": "A/F", "active": false},
        {"do": "expectScene", "scene": "MainScene"},
        {"do": "popup", "popup": "Shop"},
        {"do": "autoplay"}]})",
                                             "j.json", error);
    ASSERT_TRUE(script.has_value()) << error;
    EXPECT_EQ(script->clock, engine::Clock::FromDate(2024, 5, 4, 23, 59, 30));
    // An assertion rather than an expectation, because the checks below index up to 14 and must
    // not run on a shorter list.
    ASSERT_EQ(script->steps.size(), 15u);
    const auto& s = script->steps;
    EXPECT_EQ(s[0].kind, Kind::Tap);
    EXPECT_EQ(s[0].path, "UICanvas/EnterButton");
    EXPECT_EQ(s[2].kind, Kind::Drag);
    EXPECT_EQ(s[2].steps, 3);
    // Step 1 is the press, which has no such field in the text, so it shows the default; the drag
    // at index 2 gives 3 and overrides it.
    EXPECT_EQ(s[1].steps, 6) << "drags default to six steps";
    EXPECT_EQ(s[5].seconds, 1.5);
    EXPECT_EQ(s[6].scene, "WorldScene");
    // The wait at index 6 leaves the seconds out and gets 10, while the one at index 7 gives 2.
    EXPECT_EQ(s[6].seconds, 10) << "waiting gives up after ten seconds unless told";
    EXPECT_EQ(s[7].seconds, 2);
    EXPECT_EQ(s[8].clock, engine::Clock::FromDate(2024, 5, 5));
    EXPECT_EQ(s[9].kind, Kind::AdvanceClock);
    EXPECT_EQ(s[10].text, "1,000");
    EXPECT_FALSE(s[11].active);
    EXPECT_EQ(s[12].kind, Kind::ExpectScene);
    EXPECT_EQ(s[13].popup, "Shop");
    EXPECT_EQ(s[14].kind, Kind::Autoplay);
    // Besides the kind, a step keeps the word it was written with.
    EXPECT_EQ(s[14].what, "autoplay");
}

TEST(JourneyScriptTest, ABadFileNamesTheFileTheStepAndWhatIsWrong) {
    // Faults of the whole file are reported without a step, faults in a step with its number
    // counted from 1: in the tap and jump case the second entry is named as step 2. A well-formed
    // time that is no real date, such as 30 February, gets the same message as a badly written
    // one.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[1, 2]", "journey 'j.json': not a JSON object"},
        {"{\"steps\": ", "journey 'j.json': not a JSON object"},
        {"{}", "journey 'j.json': needs a \"steps\" list"},
        {R"({"clock": "tomorrow", "steps": []})",
         "journey 'j.json': \"clock\" is \"YYYY-MM-DD HH:MM[:SS]\""},
        {R"({"steps": [{"do": "tap", "path": "A"}, {"do": "jump"}]})",
         "journey 'j.json' step 2: unknown step \"jump\""},
        {R"({"steps": [{"path": "A"}]})",
         "journey 'j.json' step 1: a step is an object with a \"do\" word"},
        {R"({"steps": [{"do": "tap"}]})",
         "journey 'j.json' step 1: needs \"path\" (the object, \"Root/Child/Leaf\")"},
        {R"({"steps": [{"do": "wait", "seconds": -1}]})",
         "journey 'j.json' step 1: needs \"seconds\" (0 or more)"},
        {R"({"steps": [{"do": "drag", "path": "A", "steps": 0}]})",
         "journey 'j.json' step 1: \"steps\" is a whole number of 1 or more"},
        {R"({"steps": [{"do": "waitFor"}]})",
         "journey 'j.json' step 1: needs \"path\" or \"scene\""},
        {R"({"steps": [{"do": "setClock", "clock": "2024-02-30 10:00"}]})",
         "journey 'j.json' step 1: needs \"clock\" as \"YYYY-MM-DD HH:MM[:SS]\""},
        {R"({"steps": [{"do": "expectText", "path": "A"}]})",
         "journey 'j.json' step 1: needs \"text\""},
        {R"({"steps": [{"do": "expectActive", "path": "A", "active": "no"}]})",
         "journey 'j.json' step 1: \"active\" is true or false"},
        {R"({"steps": [{"do": "popup"}]})",
         "journey 'j.json' step 1: needs \"popup\" (a popup kind such as \"Shop\")"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so that a message left from the case before cannot satisfy
        // the comparison.
        std::string error;
        EXPECT_FALSE(JourneyScript::Parse(c.text, "j.json", error).has_value()) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

TEST(JourneyScriptTest, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(JourneyScript::Load("/nonexistent/journey.json", error).has_value());
    // The part after the last colon is the system's own text for a missing file, so this
    // comparison depends on the platform's wording.
    EXPECT_EQ(error,
              "journey '/nonexistent/journey.json': cannot be read: No such file or directory");
}

TEST(JourneyScriptTest, ADeviceOrEndlessFileIsRefusedAtOnce) {
    // "--script /dev/zero" used to read without end.
    std::string error;
    EXPECT_FALSE(JourneyScript::Load("/dev/zero", error).has_value());
    // Only the path and the word "device" are required, which leaves the rest of the message free
    // to change.
    EXPECT_NE(error.find("/dev/zero"), std::string::npos) << error;
    EXPECT_NE(error.find("device"), std::string::npos) << error;
}

TEST(JourneyScriptTest, TimesAreCalendarDatesWithOptionalSeconds) {
    // 2024 is a leap year, so 29 February is accepted here while the same day of 2023 is refused
    // below. Seconds left out count as zero.
    EXPECT_EQ(JourneyScript::ParseTime("2024-02-29 23:59"),
              engine::Clock::FromDate(2024, 2, 29, 23, 59));
    EXPECT_EQ(JourneyScript::ParseTime("2024-12-31 00:00:59"),
              engine::Clock::FromDate(2024, 12, 31, 0, 0, 59));
    // Covers values out of range (month 13, hour 24, minute 60) and departures from the fixed
    // layout: a T between date and time, a one-digit month, a one-digit second.
    for (const char* bad :
         {"2023-02-29 10:00", "2024-13-01 10:00", "2024-01-01 24:00", "2024-01-01 10:60",
          "2024-01-01T10:00", "2024-1-01 10:00", "2024-01-01 10:00:5", ""}) {
        EXPECT_FALSE(JourneyScript::ParseTime(bad).has_value()) << bad;
    }
}

}  // namespace
