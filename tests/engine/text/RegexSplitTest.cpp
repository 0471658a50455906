// Regex.Split-style and plain splitting: line ends, quoted CSV commas, captures, empty pieces.
#include "engine/text/RegexSplit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Pieces = std::vector<std::string>;

// Pairs an input with the exact pieces expected, empty ones included. The table tests pass each
// row through RegexSplit with one of the two shared expressions below, or through the plain Split.
struct Case {
    std::string text;
    Pieces expected;
};

// The pairs must come before the single characters, because alternation takes the first branch
// that matches. In "a\n\r\nb" the match is "\n\r" and then "\n", which leaves one empty piece
// between.
const std::regex& LineEnds() {
    static const std::regex re("\r\n|\n\r|\n|\r");
    return re;
}

// Matches a comma only if an even number of quotes follows: the group consumes quotes in pairs and
// the negative lookahead refuses a leftover one. In a,"b,c",d two quotes follow the first comma,
// which splits, but one follows the second, which does not.
const std::regex& CsvCommas() {
    static const std::regex re(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");
    return re;
}

TEST(RegexSplitTest, LineEnds) {
    const Case cases[] = {
        {"a\r\nb\n\rc\nd\re", {"a", "b", "c", "d", "e"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"\na\n", {"", "a", ""}},
        {"a\n\n", {"a", "", ""}},
        {"one line", {"one line"}},
        {"", {""}},
        {"\r", {"", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegexSplit(c.text, LineEnds()), c.expected) << c.text;
    }
}

TEST(RegexSplitTest, CommasOutsideQuotes) {
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,\"b,c\",d", {"a", "\"b,c\"", "d"}},
        {",,", {"", "", ""}},
        {"\"x,y\"", {"\"x,y\""}},
        {"a,\"\",b", {"a", "\"\"", "b"}},
        {"1,\"He said \"\"hi, there\"\"\",3", {"1", "\"He said \"\"hi, there\"\"\"", "3"}},
        {"Tank_01,\"Fires, slowly\",12,", {"Tank_01", "\"Fires, slowly\"", "12", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegexSplit(c.text, CsvCommas()), c.expected) << c.text;
    }
}

TEST(RegexSplitTest, CapturedTextGoesBetweenPieces) {
    EXPECT_EQ(RegexSplit("a1b2c", std::regex("(\\d)")), (Pieces{"a", "1", "b", "2", "c"}));
    // Only groups that took part in a match are inserted.
    EXPECT_EQ(RegexSplit("a-b+c", std::regex("(-)|(\\+)")), (Pieces{"a", "-", "b", "+", "c"}));
    EXPECT_EQ(RegexSplit("a-b", std::regex("(?:-)")), (Pieces{"a", "b"}));
    // The second group matches an empty string, which still counts as taking part, so an empty
    // piece is inserted.
    EXPECT_EQ(RegexSplit("k=v", std::regex("(=)(\\s*)")), (Pieces{"k", "=", "", "v"}));
}

TEST(RegexSplitTest, EmptyMatchesSplitBetweenEveryCharacter) {
    // The pattern matches at positions 0 to 3, and four matches give five pieces.
    EXPECT_EQ(RegexSplit("abc", std::regex("")), (Pieces{"", "a", "b", "c", ""}));
}

TEST(SplitTest, KeepsEmptyPieces) {
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}}, {"", {""}}, {",", {"", ""}}, {"abc", {"abc"}},
        {",a,", {"", "a", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Split(c.text, ','), c.expected) << c.text;
    }
    EXPECT_EQ(Split("1|2", '|'), (Pieces{"1", "2"}));
}

}  // namespace
}  // namespace engine
