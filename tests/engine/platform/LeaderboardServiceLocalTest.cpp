// The local leaderboard: sign-in outcomes, best scores kept across restarts, a damaged board
// file, and the board screen refused while signed out.
#include "engine/platform/LeaderboardServiceLocal.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/SafeFile.h"
#include "engine/platform/TempFolder.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using testing::TempFolder;
using testing::WriteRaw;

class LeaderboardServiceLocalTest : public test::EngineTest {
  protected:
    bool SignIn(LeaderboardServiceLocal& board) {
        std::optional<bool> result;
        board.SignIn([&](bool success) { result = success; });
        // This tests whether an answer exists, not what it says: an optional holding false still
        // counts as true. The callback must come from a later frame, never from inside SignIn.
        EXPECT_FALSE(result) << "sign-in answered inside the call";
        Frames(1);
        EXPECT_TRUE(result);
        // Without an answer the EXPECT above has already failed, and false is returned so that the
        // test can go on.
        return result.value_or(false);
    }

    // Returns nullopt when no callback came within one frame, so comparing with false tells a
    // refused score from one that was never answered.
    std::optional<bool> Report(LeaderboardServiceLocal& board, std::int64_t score) {
        std::optional<bool> result;
        board.ReportScore(score, "CgkI0123456789ABCD", [&](bool success) { result = success; });
        Frames(1);
        return result;
    }

    TempFolder folder;
    // Built from the folder, so it must be declared after it.
    std::filesystem::path file = folder / "leaderboard.json";
};

TEST_F(LeaderboardServiceLocalTest, SignInSucceedsOrFailsAsChosen) {
    LeaderboardServiceLocal board(file);
    board.SetSignInSucceeds(false);
    EXPECT_FALSE(SignIn(board));
    EXPECT_FALSE(board.IsSignedIn());
    // The same board is used again, so an earlier failed sign-in must not block a later one.
    board.SetSignInSucceeds(true);
    EXPECT_TRUE(SignIn(board));
    EXPECT_TRUE(board.IsSignedIn());
}

TEST_F(LeaderboardServiceLocalTest, TheBestScoreIsKeptAcrossRestarts) {
    {
        LeaderboardServiceLocal board(file);
        EXPECT_EQ(Report(board, 5), false) << "signed out";
        ASSERT_TRUE(SignIn(board));
        EXPECT_EQ(Report(board, 12), true);
        // A score below the best is still reported as a success; it just does not replace the 12.
        EXPECT_EQ(Report(board, 7), true);
    }
    // A new object on the same file plays the part of a restart, after the first was destroyed at
    // the end of its scope. Entries can be read without signing in again.
    LeaderboardServiceLocal board(file);
    const auto entries = board.Entries("CgkI0123456789ABCD");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, 12);
    EXPECT_TRUE(board.Entries("another").empty());
}

TEST_F(LeaderboardServiceLocalTest, ADamagedBoardFileIsKeptAsideAndTheBackupUsed) {
    {
        LeaderboardServiceLocal board(file);
        ASSERT_TRUE(SignIn(board));
        Report(board, 3);
        Report(board, 9);  // the file now holds 9, its backup 3
    }
    // JSON cut off in the middle, so it cannot be parsed. The backup is one save behind the file,
    // which is why 3 comes back below and not 9.
    WriteRaw(file, "{\"format\":1,\"boards\":");
    ScopedLogCapture log;
    LeaderboardServiceLocal board(file);
    const auto entries = board.Entries("CgkI0123456789ABCD");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, 3);
    EXPECT_TRUE(log.Contains("kept aside")) << log.Text();
    // The damaged file was moved away under another name, and reading the backup does not write a
    // new board file.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LeaderboardServiceLocalTest, TheBoardShowsOnlyWhenSignedIn) {
    LeaderboardServiceLocal board(file);
    {
        ScopedLogCapture log;
        board.ShowBoard("CgkI0123456789ABCD");
        EXPECT_TRUE(log.Contains("signed out"));
    }
    // The refused request is not remembered: the view stays hidden, and the board has to be asked
    // for again after signing in.
    EXPECT_FALSE(board.BoardView().visible);
    ASSERT_TRUE(SignIn(board));
    Report(board, 4);
    board.ShowBoard("CgkI0123456789ABCD");
    ASSERT_TRUE(board.BoardView().visible);
    EXPECT_EQ(board.BoardView().boardId, "CgkI0123456789ABCD");
    ASSERT_EQ(board.BoardView().entries.size(), 1u);
    EXPECT_EQ(board.BoardView().entries[0].player, LeaderboardServiceLocal::kPlayerName);
    EXPECT_EQ(board.BoardView().entries[0].score, 4);
}

}  // namespace
}  // namespace engine
