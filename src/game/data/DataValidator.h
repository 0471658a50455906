// The data check behind `merge-brigade validate-data`: loads every table and every stage's
// enemy schedule with the game's own loaders, then checks what the loaders cannot see alone:
// that the tables agree with each other, with the texts and with the code that reads them.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/data/DataProblem.h"
#include "game/data/DataTable.h"

class DataValidator {
  public:
    /// Pages of the guide ("guideTitle1".."guideTitle10", "guideDesc1".."guideDesc10").
    static constexpr int kGuidePages = 10;
    /// Daily-sale slots of the shop, numbered from 1; each needs a Daily row at its position.
    static constexpr int kDailySlots = 6;
    /// Days of the login-gift cycle, numbered from 0.
    static constexpr int kGiftDays = 7;
    /// The shop tab of daily-sale rows (the store table's "tap").
    static constexpr int kDailyTab = 1;

    /// `data` is loaded by Run (its previous contents are replaced); it must outlive this.
    explicit DataValidator(DataTable& data);

    /// Loads everything through the shared resource loader and returns every problem found, in
    /// table order. Empty when the data is sound.
    DataProblems Run();
    /// True when the last Run found a table missing and so checked only what loaded.
    [[nodiscard]] bool SkippedCrossChecks() const { return _skippedCrossChecks; }

  private:
    void CheckTanks();
    void CheckStages();
    void CheckSchedule(const StageData& stage);
    void CheckRewardPieces();
    void CheckRandomRewards();
    void CheckDailyGifts();
    void CheckStore();
    void CheckLevels();
    void CheckTexts();
    void CheckFormat(std::string_view key, int argumentCount, std::string_view user);

    void Report(std::string_view table, int line, std::string_view column, std::string message);
    /// The line of the row whose `keyColumn` cell reads `key` (0 when unknown).
    int LineOf(std::string_view table, std::string_view keyColumn, const std::string& key);
    int LineOf(std::string_view table, std::string_view keyColumn, int key) {
        return LineOf(table, keyColumn, std::to_string(key));
    }

    DataTable& _data;
    DataProblems _problems;
    bool _skippedCrossChecks = false;
    std::map<std::string, std::unordered_map<std::string, int>, std::less<>> _lines;
};

/// The validate-data command: runs the check over the shared resource loader's tables, writes
/// every problem on its own line (table, row, column, what is wrong) and a summary to `out`.
/// Returns 0 when there is no problem, 1 otherwise.
int RunValidateData(std::ostream& out);
