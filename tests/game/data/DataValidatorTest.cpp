// The data check: sound fixture tables pass; each kind of fault between tables, texts and code
// is reported with its table, line and column; the validate-data command's output and status.
#include "game/data/DataValidator.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/TempAssetRoot.h"
#include "game/data/FixtureTables.h"
#include "support/ProgramRun.h"

namespace {

using game::test::FixtureTables;

// Writes replacement CSV texts over a sound fixture set, runs DataValidator on the result and
// searches the problems it returns. Constructing a FixtureTables makes its resources the shared
// instance, Override places a text in front of the fixtures, and a DataTable and validator are
// then created for that state. Because the instance is shared and reset to null on destruction,
// two FixtureTables must not overlap, and overrides have to be written before Run. The command
// tests check exit status and printed text instead. Listing joins the problems, one per line, for
// searches and failure messages.
std::string Listing(const DataProblems& problems) {
    std::string text;
    for (const DataProblem& problem : problems) {
        text += problem.ToString() + "\n";
    }
    return text;
}

// Baseline for the fault cases: the untouched fixtures give an empty list, so a problem found in
// another test comes from what that test replaced.
TEST(DataValidatorTest, SoundTablesHaveNoProblem) {
    FixtureTables tables;
    DataTable data;
    DataValidator validator(data);
    const DataProblems problems = validator.Run();
    EXPECT_TRUE(problems.empty()) << Listing(problems);
    // An empty list only counts if the checks between tables really ran, which this confirms.
    EXPECT_FALSE(validator.SkippedCrossChecks());
}

// Ends with a newline so that rows can be appended directly, and is also used alone as a table
// without rows. In a row such as "0,1,10,0;1,1;1,1000,10,1,0,500,0" the semicolons split one cell
// into a list: stage 0 has monsters 0 and 1, each at level 1.
const char* const kStageHeader =
    "stage,chapter,stageExp,appearEnemy,Enemylevel,oneStar_gold,twoStar_gem,threeStar_piece,"
    "threeStar_tank,clearReward_gold,clearReward_piece\n";

std::string TankTable(int kind, const std::string& replacedRow) {
    // The fixture table with the row of one kind replaced.
    std::string text;
    // The scratch fixture lives only inside the lambda, and its text is copied out before it is
    // destroyed. Its destructor sets the shared instance to null, so TankTable must not be called
    // while another FixtureTables is in use; the cases call it while their array is built, before
    // the loop creates one.
    std::istringstream in([] {
        FixtureTables scratch;
        const auto resource = engine::Resources::Instance().LoadText("CSV/TankBaseData");
        return resource ? resource->Text() : std::string();
    }());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // getline drops the line end, so it is added back for the kept and the replaced row alike.
        text += (number == kind + 1 ? replacedRow : line) + "\n";
        ++number;
    }
    return text;
}

// One fault and the problem it must give.
struct FaultCase {
    const char* name;
    // Keys are paths below CSV without the extension, so a schedule is named like
    // "Stage/Phase1/Stage02". A case may replace several tables.
    std::vector<std::pair<std::string, std::string>> overrides;  // table -> text
    // Where the problem must appear, which can differ from the replaced table: adding a stage to
    // StageData is reported against the schedule that stage lacks.
    const char* table;
    int line;
    const char* column;
    // A part of the message is enough, so the wording around it may change.
    const char* message;
};

TEST(DataValidatorTest, EachFaultIsReportedWhereItIs) {
    // Stays constant; each case edits its own copy. The lengths passed to replace must equal the
    // searched text: 13 characters for tank_story_10 and 8 for ",5,99,1,", where only the 99
    // becomes 7.
    const std::string poisonRow =
        "10,Poison Tank,1,3,10,1,1,1,5,30,0,5,99,1,30,300,50,3,20,10,300,tank_poison,poison,"
        "hit_poison,tank_target_10,tank_story_10,TankbaseData_skill_10,tank_name_10";
    // Stage n is on line n + 2 of StageData, and its schedule is Stage/Phase<chapter>/Stage<n + 1,
    // two digits>: stage 3 of chapter 2 needs Stage/Phase2/Stage04. The case that moves stage 2 to
    // chapter 3 therefore also supplies Stage/Phase3/Stage03, so the stage still has a schedule.
    // In the gift cases, 1,1,1,1,1 is 4 kinds and not 5, because pieceType only names the draw
    // row. In the case for position 6, the row exists but has tap 2 instead of 1, and the position
    // still counts as unfilled.
    const FaultCase cases[] = {
        {"special kind named unlike its class",
         {{"TankBaseData",
           TankTable(1,
                     "1,Arrow Tank,2,6,20,5,5,5,0,0,0,0,1,1,60,350,80,6,20,10,800,tank_bow,bow,"
                     "hit_small,tank_target_1,tank_story_1,TankbaseData_skill_1,tank_name_1")}},
         "TankBaseData",
         3,
         "Name",
         "\"BowTank\""},
        {"text key missing",
         {{"TankBaseData",
           TankTable(10, std::string(poisonRow).replace(poisonRow.find("tank_story_10"), 13,
                                                        "tank_story_99"))}},
         "TankBaseData",
         12,
         "story_txt",
         "\"tank_story_99\""},
        {"unknown enumeration value",
         {{"TankBaseData", TankTable(10, std::string(poisonRow).replace(poisonRow.find(",5,99,1,"),
                                                                        8, ",5,7,1,"))}},
         "TankBaseData",
         12,
         "PriorityTargetB",
         "unknown value 7"},
        {"missing tank kind",
         {{"TankBaseData", TankTable(13, "")}},
         "TankBaseData",
         0,
         "index",
         "tank kind 13 is missing"},
        {"stage lists an unknown monster",
         {{"StageData", std::string(kStageHeader) + "0,1,10,0;7,1;1,1000,10,1,0,500,0\n"
                                                    "1,1,12,1,2,1200,12,0,6,600,2\n"
                                                    "2,2,20,2;0,3;2,3000,20,2,0,900,1\n"}},
         "StageData",
         2,
         "appearEnemy",
         "monster 7"},
        {"levels do not match monsters",
         {{"StageData", std::string(kStageHeader) + "0,1,10,0;1,1,1000,10,1,0,500,0\n"
                                                    "1,1,12,1,2,1200,12,0,6,600,2\n"
                                                    "2,2,20,2;0,3;2,3000,20,2,0,900,1\n"}},
         "StageData",
         2,
         "Enemylevel",
         "1 levels for 2 monsters"},
        {"reward piece that does not exist",
         {{"StageData", std::string(kStageHeader) + "0,1,10,0;1,1;1,1000,10,1,0,500,0\n"
                                                    "1,1,12,1,2,1200,12,0,6,600,9\n"
                                                    "2,2,20,2;0,3;2,3000,20,2,0,900,1\n"}},
         "StageData",
         3,
         "clearReward_piece",
         "index 9"},
        {"stage on a page without stages",
         {{"StageData", std::string(kStageHeader) + "0,1,10,0;1,1;1,1000,10,1,0,500,0\n"
                                                    "1,1,12,1,2,1200,12,0,6,600,2\n"
                                                    "2,3,20,2;0,3;2,3000,20,2,0,900,1\n"},
          {"Stage/Phase3/Stage03", "index,Enemy\n0,2\n"}},
         "StageData",
         4,
         "chapter",
         "endmap"},
        {"schedule monster not listed by its stage",
         {{"Stage/Phase1/Stage02", "index,Enemy\n0,1\n3,1;0\n"}},
         "Stage/Phase1/Stage02",
         3,
         "Enemy",
         "not listed by stage 1"},
        {"schedule monster that does not exist",
         {{"Stage/Phase1/Stage02", "index,Enemy\n0,1\n4,8\n"}},
         "Stage/Phase1/Stage02",
         3,
         "Enemy",
         "monster 8 is not in MonsterBaseData"},
        {"schedule second after enemies stop",
         {{"Stage/Phase1/Stage02", "index,Enemy\n0,1\n61,1\n"}},
         "Stage/Phase1/Stage02",
         3,
         "index",
         "second 61"},
        {"schedule with no enemy",
         {{"Stage/Phase1/Stage02", "index,Enemy\n0,\n"}},
         "Stage/Phase1/Stage02",
         0,
         "Enemy",
         "no enemy"},
        {"schedule missing",
         {{"StageData", std::string(kStageHeader) + "0,1,10,0;1,1;1,1000,10,1,0,500,0\n"
                                                    "1,1,12,1,2,1200,12,0,6,600,2\n"
                                                    "2,2,20,2;0,3;2,3000,20,2,0,900,1\n"
                                                    "3,2,20,2,1,3000,20,2,0,900,1\n"}},
         "Stage/Phase2/Stage04",
         0,
         "",
         "missing"},
        {"empty tank table", {{"TankBaseData", ""}}, "TankBaseData", 0, "", "holds no rows"},
        {"stage table with only its header",
         {{"StageData", kStageHeader}},
         "StageData",
         0,
         "",
         "holds no rows"},
        {"random draw with too few weights",
         {{"TankPieceRandomReward", "index,tank1,tank2\n1,5,5\n2,1,1\n"}},
         "TankPieceRandomReward",
         2,
         "index",
         "2 weights"},
        {"random draw with nothing to draw",
         {{"TankPieceRandomReward",
           "index,tank1,tank2,tank3,tank4,tank5,tank6,tank7,tank8,tank9,tank10,tank11,tank12,"
           "tank13,tank14\n1,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n2,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n"}},
         "TankPieceRandomReward",
         2,
         "index",
         "add up to 0"},
        {"daily gift with four kinds",
         {{"DailyLoginGift",
           "index,redgem,fuel,gold,randomPieceNumber,pieceType\n0,1,1,1,1,1\n"
           "1,1,0,0,0,0\n2,1,0,0,0,0\n3,1,0,0,0,0\n4,1,0,0,0,0\n5,1,0,0,0,0\n"
           "6,1,0,0,0,0\n"}},
         "DailyLoginGift",
         2,
         "index",
         "4 kinds"},
        {"daily gift drawing from an unknown row",
         {{"DailyLoginGift",
           "index,redgem,fuel,gold,randomPieceNumber,pieceType\n0,0,0,0,2,5\n"
           "1,1,0,0,0,0\n2,1,0,0,0,0\n3,1,0,0,0,0\n4,1,0,0,0,0\n5,1,0,0,0,0\n"
           "6,1,0,0,0,0\n"}},
         "DailyLoginGift",
         2,
         "pieceType",
         "index 5"},
        {"gift day missing",
         {{"DailyLoginGift", "index,redgem,fuel,gold,randomPieceNumber,pieceType\n0,1,0,0,0,0\n"}},
         "DailyLoginGift",
         0,
         "index",
         "day 1"},
        {"daily position without a row",
         {{"Store",
           "index,position,saleType,valueMin,valueMax,unitPrice,pieceType,tap\n"
           "1,1,1,10000,50000,2,0,1\n2,2,0,10,50,300,0,1\n3,3,1,1,5,1000,1,1\n"
           "4,4,1,1,5,800,2,1\n5,5,1,2,6,900,1,1\n6,6,1,20000,90000,2,0,2\n"}},
         "Store",
         0,
         "position",
         "position 6"},
        {"piece offer drawing from an unknown row",
         {{"Store",
           "index,position,saleType,valueMin,valueMax,unitPrice,pieceType,tap\n"
           "1,1,1,10000,50000,2,0,1\n2,2,0,10,50,300,0,1\n3,3,2,1,5,1000,4,1\n"
           "4,4,1,1,5,800,2,1\n5,5,1,2,6,900,1,1\n6,6,1,20000,90000,2,0,1\n"}},
         "Store",
         4,
         "pieceType",
         "index 4"},
        {"reward piece of an unknown tank",
         {{"RewardPiece", "index,pieceIndex,min,max\n1,3,5,10\n2,20,1,3\n"}},
         "RewardPiece",
         3,
         "pieceIndex",
         "tank kind 20"},
        {"reward piece range reversed",
         {{"RewardPiece", "index,pieceIndex,min,max\n1,3,10,5\n2,0,1,3\n"}},
         "RewardPiece",
         2,
         "max",
         "10 to 5"},
        {"level gap",
         {{"ExpUserLevel", "userLevel,userExp,levelUpGold,levelUpGem\n1,10,0,0\n3,30,0,0\n"}},
         "ExpUserLevel",
         3,
         "userLevel",
         "level 3 where level 2"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so that one case's overrides cannot reach the next.
        FixtureTables tables;
        for (const auto& [table, text] : c.overrides) {
            tables.Override(table, text);
        }
        DataTable data;
        DataValidator validator(data);
        engine::ScopedLogCapture log;
        const DataProblems problems = validator.Run();
        // Other problems are tolerated, since one fault can cause several: a gift table with only
        // day 0 lacks more days than the one looked for. All four parts must match in the same
        // problem.
        bool found = false;
        for (const DataProblem& p : problems) {
            found = found || (p.table == c.table && p.line == c.line && p.column == c.column &&
                              p.message.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << "expected " << c.table << " line " << c.line << " column " << c.column
                           << " \"" << c.message << "\" in:\n"
                           << Listing(problems);
    }
}

struct FormatCase {
    const char* key;
    const char* text;
    const char* message;  // empty: no problem
};

TEST(DataValidatorTest, FormatTextsHaveThePlaceholdersTheirUsersFill) {
    // The key decides which placeholders are required: startAniworldMapTitle needs {0} and {1},
    // stageString only {0}, TankbaseData_skill_1 needs {0} to {3} and TankbaseData_skill_5 only
    // {0}. Order, a width as in {0,3} and a format as in {0:D2} are accepted. Texts with a comma
    // are wrapped in quotes, or the CSV row would split there.
    const FormatCase cases[] = {
        {"startAniworldMapTitle", "Chapter {0:D2}: {1}", ""},
        {"startAniworldMapTitle", "\"Chapter {1} {0,3}\"", ""},
        {"startAniworldMapTitle", "Chapter {0}", "lacks {1}"},
        {"stageString", "Stage {0} of {1}", "uses {1}"},
        {"stageString", "Stage {{0}}", "lacks {0}"},  // braces, not a placeholder
        {"stageString", "Stage {0", "without its '}'"},
        {"stageString", "Stage {x}", "does not start with a number"},
        {"stageString", "Stage {0} }", "without its '{'"},
        {"GemLimit", "\"Up to {0}, daily\"", ""},
        {"TankbaseData_skill_1", "{0} {1} {2}", "lacks {3}"},
        {"TankbaseData_skill_1", "\"{0}, {1}, {2}, {3}\"", ""},
        {"TankbaseData_skill_5", "{0} s", ""},
        {"TankbaseData_skill_5", "no value", "lacks {0}"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.text);
        FixtureTables tables;
        // Reads the fixture through the instance that `tables` has just installed. Override later
        // clears the cache, so the validator does not get this earlier copy.
        const auto fixture = engine::Resources::Instance().LoadText("CSV/Localization");
        ASSERT_NE(fixture, nullptr);
        std::istringstream in(fixture->Text());
        std::string text;
        std::string line;
        int targetLine = 0;
        for (int number = 1; std::getline(in, line); ++number) {
            // The comma makes the whole key match: "TankbaseData_skill_1," does not hit the row of
            // TankbaseData_skill_10.
            if (line.rfind(std::string(c.key) + ",", 0) == 0) {
                line = std::string(c.key) + "," + c.text + ",kor";
                targetLine = number;
            }
            text += line + "\n";
        }
        // If the key were not in the fixture, nothing would be replaced and the cases expecting no
        // problem would pass without testing anything.
        ASSERT_GT(targetLine, 0);
        tables.Override("Localization", text);
        DataTable data;
        DataValidator validator(data);
        const DataProblems problems = validator.Run();
        if (*c.message == '\0') {
            EXPECT_TRUE(problems.empty()) << Listing(problems);
            continue;
        }
        // Exactly one problem shows that the changed text upset no other check. It is an ASSERT
        // because problems[0] is read next; a failure ends the whole test, including the remaining
        // cases.
        ASSERT_EQ(problems.size(), 1u) << Listing(problems);
        EXPECT_EQ(problems[0].table, "Localization");
        EXPECT_EQ(problems[0].line, targetLine);
        EXPECT_EQ(problems[0].column, "english");
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

TEST(DataValidatorTest, MissingInterfaceAndGuideTextsAreListed) {
    FixtureTables tables;
    // With a single key left, every other required text is missing. The searches include the
    // quotes, so "guideTitle1" cannot be satisfied by "guideTitle10".
    tables.Override("Localization", "key,english,korean\ncancel,Cancel,kor\n");
    DataTable data;
    DataValidator validator(data);
    const std::string listing = Listing(validator.Run());
    for (const char* key : {"\"save\"", "\"gameguide\"", "\"guideTitle1\"", "\"guideDesc10\"",
                            "\"tank_name_0\"", "\"TankbaseData_skill_13\""}) {
        EXPECT_NE(listing.find(key), std::string::npos) << key << " in\n" << listing;
    }
    EXPECT_EQ(listing.find("\"cancel\""), std::string::npos);
}

// Two tables are broken at once, and one BulletData row has two bad cells, to show that loading
// goes on after the first error, both within a row and across tables.
TEST(DataValidatorTest, LoaderErrorsOfEveryTableAreListed) {
    FixtureTables tables;
    tables.Override("BulletData", "BulletType,continuousTime,during\n2,1,2\n");
    tables.Override("MonsterBaseData",
                    "index,Name,Hp,HP_Increase,BaseSpeed,Air\n0,Slime,x,1,1,0\n");
    DataTable data;
    DataValidator validator(data);
    const DataProblems problems = validator.Run();
    const std::string listing = Listing(problems);
    EXPECT_NE(listing.find("BulletData line 2, column \"continuousTime\""), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("BulletData line 2, column \"during\""), std::string::npos) << listing;
    EXPECT_NE(listing.find("MonsterBaseData line 2, column \"Hp\""), std::string::npos) << listing;
}

TEST(DataValidatorTest, AMissingTableSkipsTheChecksBetweenTables) {
    engine::testing::TempAssetRoot empty;
    engine::Resources resources({empty.Path()});
    // FixtureTables is not used here because it would supply the fixtures; this instance has only
    // the empty root.
    engine::Resources::SetInstance(&resources);
    engine::ScopedLogCapture log;
    std::ostringstream out;
    EXPECT_EQ(RunValidateData(out), 1);
    EXPECT_NE(out.str().find("TankBaseData: the table is missing"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("skipped"), std::string::npos) << out.str();
    // Without the skip, the absent text table would add a problem for each interface key and bury
    // the real cause.
    EXPECT_EQ(out.str().find("interface key"), std::string::npos) << out.str();
    // Must happen before `resources` goes out of scope, since the shared instance points to it.
    // The checks above are EXPECTs, so a failure still reaches this line.
    engine::Resources::SetInstance(nullptr);
}

// Runs the program and returns its exit status, with its standard output in `out`.
int RunProgram(const std::string& arguments, std::string& out) {
    const engine::test::ProgramRun run = engine::test::RunProgram(arguments);
    out = run.out;
    return run.status;
}

TEST(ValidateDataCommandTest, ExitsZeroOnSoundTablesAndOneWithTheProblem) {
    std::string out;
    EXPECT_EQ(RunProgram("validate-data --assets " + game::test::kDataFixtures.string(), out), 0)
        << out;
    EXPECT_NE(out.find("are sound"), std::string::npos) << out;

    engine::testing::TempAssetRoot broken;
    // Only the first row is at fault: its BaseSpeed is 1.5 where a whole number is required.
    broken.Write("CSV/MonsterBaseData.csv",
                 "index,Name,Hp,HP_Increase,BaseSpeed,Air\n0,Slime,100,10,1.5,0\n1,Bat,80,8,20,1\n"
                 "2,Golem,300,30,8,0\n");
    out.clear();
    // The broken root comes first and wins for MonsterBaseData; the tables it lacks come from the
    // fixtures, so the other tables stay sound.
    EXPECT_EQ(RunProgram("validate-data --assets " + broken.Path().string() + " --assets " +
                             game::test::kDataFixtures.string(),
                         out),
              1)
        << out;
    EXPECT_NE(out.find("MonsterBaseData line 2, column \"BaseSpeed\": expected a whole number, "
                       "found the decimal 1.5"),
              std::string::npos)
        << out;
}

TEST(ValidateDataCommandTest, ShippedTablesAreSound) {
    const auto shipped = std::filesystem::path(MB_SOURCE_ASSETS_DIR) / "CSV/TankBaseData.csv";
    // One table stands for the whole set: without it the test is skipped rather than failed.
    if (!std::filesystem::exists(shipped)) {
        GTEST_SKIP() << "no tables under assets/CSV yet";
    }
    std::string out;
    // No --assets is given, so the program uses its own default location.
    EXPECT_EQ(RunProgram("validate-data", out), 0) << out;
}

}  // namespace
