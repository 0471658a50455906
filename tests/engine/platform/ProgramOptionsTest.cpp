// The program's command line.
#include "engine/platform/ProgramOptions.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks how a list of arguments becomes either a set of options or an empty result with a message
// for the user. Parse gets the arguments without the program name and writes the message into the
// string passed to it. The tests go from a long line of valid options, through the battle options,
// to a table of refused lines with their exact messages, and end with a sub-command.
TEST(ProgramOptionsTest, ReadsEveryOption) {
    std::string error;
    auto options = ProgramOptions::Parse(
        {"--headless", "--frames", "600",      "--seed",       "42",
         "--data-dir", "/tmp/d",   "--scene",  "WorldScene",   "--assets",
         "a",          "--assets", "b",        "--screenshot", "/tmp/shot.png",
         "--popup",    "Shop",     "--script", "journey.json", "--window",
         "540x960"},
        error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 600);
    EXPECT_EQ(options->seed, 42u);
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->scene, "WorldScene");
    // A repeated --assets adds to the list and keeps the order given, while 540x960 below is split
    // into two numbers.
    EXPECT_EQ(options->assetRoots, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(options->screenshot, "/tmp/shot.png");
    EXPECT_EQ(options->popup, "Shop");
    EXPECT_EQ(options->script, "journey.json");
    EXPECT_EQ(options->windowWidth, 540);
    EXPECT_EQ(options->windowHeight, 960);
    // An option that was not given stays empty, so it cannot be confused with a real number.
    EXPECT_FALSE(options->stage.has_value());
    EXPECT_FALSE(options->autoplay);
}

TEST(ProgramOptionsTest, ReadsTheBattleOptions) {
    std::string error;
    auto options =
        ProgramOptions::Parse({"--headless", "--autoplay", "--stage", "3", "--seed", "7"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->stage, 3);
    EXPECT_TRUE(options->autoplay);
    // No deck is an empty list, whereas no tank level is an empty optional.
    EXPECT_TRUE(options->deck.empty());
    EXPECT_FALSE(options->tankLevel.has_value());

    options = ProgramOptions::Parse(
        {"--autoplay", "--stage", "20", "--deck", "12,13,6,7,10,11", "--tank-level", "4"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    // The order of the command line is kept, not sorted: 12 stays ahead of 6.
    EXPECT_EQ(options->deck, (std::vector<int>{12, 13, 6, 7, 10, 11}));
    EXPECT_EQ(options->tankLevel, 4);
}

TEST(ProgramOptionsTest, RefusesBadInputWithAMessage) {
    // Messages are compared whole, including the quoted bad value. Some rows test the edges of a
    // number: "10x" starts with a valid one, "0x960" has a width of zero, and both "1,,2" and
    // "1,2," contain an empty item. Others break a rule between options that are valid by
    // themselves, such as --autoplay without --stage or --tank-level without --autoplay.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames needs a whole number of 0 or more, not '-3'"},
        {{"--frames", "10x"}, "--frames needs a whole number of 0 or more, not '10x'"},
        {{"--seed", "abc"}, "--seed needs a whole number, not 'abc'"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"--stage", "0"}, "--stage needs a stage number of 1 or more, not '0'"},
        {{"--stage", "two"}, "--stage needs a stage number of 1 or more, not 'two'"},
        {{"--autoplay"}, "--autoplay needs --stage N"},
        {{"--script", "j.json", "--stage", "1"},
         "--script plays its own journey: no --stage or --autoplay with it"},
        {{"--popup"}, "--popup needs a value"},
        {{"--window", "540"}, "--window needs a size in pixels such as 540x960, not '540'"},
        {{"--window", "0x960"}, "--window needs a size in pixels such as 540x960, not '0x960'"},
        {{"--window", "540x-9"}, "--window needs a size in pixels such as 540x960, not '540x-9'"},
        {{"validate-data", "extra"}, "unknown option 'extra'"},
        {{"--autoplay", "--stage", "1", "--deck", "1,,2"},
         "--deck needs tank kinds separated by commas, such as 0,1,2,3,4,5, not '1,,2'"},
        {{"--autoplay", "--stage", "1", "--deck", "1,2,"},
         "--deck needs tank kinds separated by commas, such as 0,1,2,3,4,5, not '1,2,'"},
        {{"--autoplay", "--stage", "1", "--deck", "-1"},
         "--deck needs tank kinds separated by commas, such as 0,1,2,3,4,5, not '-1'"},
        {{"--autoplay", "--stage", "1", "--tank-level", "0"},
         "--tank-level needs a level of 1 or more, not '0'"},
        {{"--stage", "1", "--tank-level", "3"},
         "--deck and --tank-level choose the bot's tanks: they need --autoplay"},
    };
    for (const auto& c : cases) {
        // A new string for each row, so a message left over from the row before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(ProgramOptions::Parse(c.args, error).has_value()) << c.message;
        EXPECT_EQ(error, c.message);
    }
}

TEST(ProgramOptionsTest, SubCommand) {
    std::string error;
    // Options may follow the command word, but a second bare word is refused, as the "extra" row
    // in the table above shows.
    auto options = ProgramOptions::Parse({"validate-data", "--data-dir", "x"}, error);
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->command, "validate-data");
}

}  // namespace
}  // namespace engine
