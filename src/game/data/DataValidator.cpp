// The cross-table data check and the validate-data command.
#include "game/data/DataValidator.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <set>

#include "engine/text/StringFormat.h"
#include "game/data/CSVReader.h"
#include "game/data/ConstValue.h"

namespace {

// The attack kinds whose tanks get a class of their own, found by the tank's name without blanks.
struct SpecialKind {
    // The top-level BULLET_TYPE, as in the tank table, and not the nested enumeration of the same
    // name in ConstValue.
    BULLET_TYPE kind;
    std::string_view className;
};
// The class name cannot be derived from the attack kind: SATELLITE asks for "LaserTank".
// CheckTanks compares these names exactly, including upper and lower case.
constexpr SpecialKind kSpecialKinds[] = {
    {BULLET_TYPE::REPEAT_ATTACK, "BowTank"},
    {BULLET_TYPE::MINE, "MineTank"},
    {BULLET_TYPE::WIND, "WindTank"},
    {BULLET_TYPE::SATELLITE, "LaserTank"},
};

// How many values the inventory passes to each skill text (0: shown unformatted).
int SkillArguments(std::string_view skillKey) {
    constexpr std::string_view prefix = "TankbaseData_skill_";
    // substr stops at the end of a shorter key, so this comparison is valid for a key of any
    // length, the empty one included.
    if (skillKey.substr(0, prefix.size()) != prefix) {
        return 0;
    }
    const std::string_view number = skillKey.substr(prefix.size());
    if (number == "1") {
        return 4;
    }
    // Compared as text and not as a number, so "02" or "14" falls through to 0, and CheckTanks
    // then leaves the format unchecked.
    for (const std::string_view one :
         {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}) {
        if (number == one) {
            return 1;
        }
    }
    return 0;
}

// The argument numbers a composite format uses ("{0}", "{1,5}", "{0:D2}"; "{{" and "}}" are
// braces); false with `error` set when the format is malformed.
bool Placeholders(std::string_view text, std::set<int>& used, std::string& error) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') {
                // Skips the second brace of the pair so that it is not judged again: in "}}}" the
                // first two make one brace and the third is the fault.
                ++i;
                continue;
            }
            error = "a '}' without its '{' (write \"}}\" for a brace)";
            return false;
        }
        if (text[i] != '{') {
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        // The first '}' ends the placeholder, so a doubled brace inside one is not treated as an
        // escape.
        const std::size_t close = text.find('}', i);
        if (close == std::string_view::npos) {
            error = "a '{' without its '}' (write \"{{\" for a brace)";
            return false;
        }
        const std::string_view item = text.substr(i + 1, close - i - 1);
        // For "{1,5}" the item is "1,5" and the number "1". Without a comma or colon the search
        // finds nothing and substr takes the whole item, as in "{0}".
        const std::string_view number = item.substr(0, item.find_first_of(",:"));
        std::size_t digits = 0;
        int index = 0;
        for (const char c : number) {
            // The limit is tested before the next digit is added, so index stays far below the int
            // range; an overlong number is reported like one with a letter in it.
            if (c < '0' || c > '9' || index > 1000000) {
                digits = 0;
                break;
            }
            index = index * 10 + (c - '0');
            ++digits;
        }
        // Also catches "{}" and "{,5}", where there is no digit before the end, comma or colon.
        if (digits == 0 || digits != number.size()) {
            error = "the placeholder \"{" + std::string(item) + "}\" does not start with a number";
            return false;
        }
        used.insert(index);
        // Continues after the closing brace; otherwise the next pass would meet that brace and
        // report it as unmatched.
        i = close;
    }
    return true;
}

// Both ends are included, so tank kinds are tested with 0 and TOTAL_TANK_COUNT - 1.
bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

std::string WithoutBlanks(std::string text) {
    // Removes the space character only: "Bow Tank" becomes "BowTank", while a tab would stay and
    // make the name differ.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

}  // namespace

DataValidator::DataValidator(DataTable& data) : _data(data) {}

// A line of 0 or an empty column is left out when the problem is printed, which suits faults about
// something that has no row.
void DataValidator::Report(std::string_view table, int line, std::string_view column,
                           std::string message) {
    _problems.push_back({std::string(table), line, std::string(column), std::move(message)});
}

// The loaded records do not keep their line, so the table is read again on the first request and a
// key-to-line index is kept for later ones. An unknown key gives 0, and the message then names no
// line.
int DataValidator::LineOf(std::string_view table, std::string_view keyColumn,
                          const std::string& key) {
    // The line break keeps table and column apart; joined directly, two different pairs could give
    // the same id.
    const std::string id = std::string(table) + "\n" + std::string(keyColumn);
    auto it = _lines.find(id);
    if (it == _lines.end()) {
        std::unordered_map<std::string, int> lines;
        // A table that cannot be read leaves an empty index, which is stored as well, so it is not
        // read again for each key.
        if (const auto rows = CSVReader::Read(table)) {
            for (std::size_t position = 0; position < rows->size(); ++position) {
                const CSVRow& row = (*rows)[position];
                // The upgrade-cost table is keyed by position, not by a column.
                if (keyColumn.empty()) {
                    // The first data row, position 0, is filed under "2", the next under "3".
                    lines.emplace(std::to_string(position + 2), row.line);
                } else if (const CSVValue* cell = row.cells.find(std::string(keyColumn))) {
                    // Keys are matched as text, so CellText must give the same digits as the
                    // caller's key. emplace keeps the first line when a key is repeated.
                    lines.emplace(CellText(*cell), row.line);
                }
            }
        }
        it = _lines.emplace(id, std::move(lines)).first;
    }
    const auto found = it->second.find(key);
    return found != it->second.end() ? found->second : 0;
}

DataProblems DataValidator::Run() {
    // Everything an earlier run gathered is dropped, the line index too, since the files may have
    // changed in between.
    _problems.clear();
    _lines.clear();
    _skippedCrossChecks = false;
    // Faults in single rows do not end the run: the checks below work on the rows that converted.
    // A dropped row can therefore cause a further report where another table refers to it.
    _data.LoadEveryTable(_problems);
    // Without a whole table the checks between tables would only echo its absence.
    for (const DataProblem& problem : _problems) {
        if (problem.line == 0) {
            _skippedCrossChecks = true;
            return _problems;
        }
    }
    CheckTanks();
    CheckStages();
    CheckRewardPieces();
    CheckRandomRewards();
    CheckDailyGifts();
    CheckStore();
    CheckLevels();
    CheckTexts();
    return _problems;
}

void DataValidator::CheckTanks() {
    constexpr std::string_view table = "TankBaseData";
    std::set<std::string> checkedSkills;
    // Walks the expected kinds and not the rows, because a missing kind has no row to be found by;
    // the loop after it catches kinds outside the range.
    for (int kind = 0; kind < ConstValue::TOTAL_TANK_COUNT; ++kind) {
        if (!_data.dic_TankBaseData.contains(kind)) {
            Report(table, 0, "index",
                   "tank kind " + std::to_string(kind) + " is missing (kinds 0 to " +
                       std::to_string(ConstValue::TOTAL_TANK_COUNT - 1) + " are needed)");
        }
    }
    for (const auto& [kind, tank] : _data.dic_TankBaseData) {
        const int line = LineOf(table, "index", kind);
        if (!InRange(kind, 0, ConstValue::TOTAL_TANK_COUNT - 1)) {
            Report(table, line, "index",
                   "tank kind " + std::to_string(kind) + " is beyond the game's " +
                       std::to_string(ConstValue::TOTAL_TANK_COUNT) + " kinds");
        }
        // The enum fields are compared as plain numbers, because a table cell can hold a number
        // that no member of the enumeration names.
        const auto value = [](auto e) { return static_cast<int>(e); };
        if (!InRange(value(tank.tanktype), 0, 2)) {
            Report(table, line, "TankType",
                   "unknown value " + std::to_string(value(tank.tanktype)));
        }
        if (!InRange(value(tank.bulletTypeA), 0, 12)) {
            Report(table, line, "bulletTypeA",
                   "unknown attack kind " + std::to_string(value(tank.bulletTypeA)));
        }
        if (!InRange(value(tank.PriorityTargetA), 0, 5)) {
            Report(table, line, "PriorityTargetA",
                   "unknown value " + std::to_string(value(tank.PriorityTargetA)));
        }
        const int b = value(tank.PriorityTargetB);
        // The allowed values are not one unbroken range, so they are tested one by one.
        if (b != 0 && b != 1 && b != 99) {
            Report(table, line, "PriorityTargetB",
                   "unknown value " + std::to_string(b) + " (0, 1 or 99 for none)");
        }
        const int search = value(tank.SearchingTarget);
        if (search != 0 && search != 1 && search != 99) {
            Report(table, line, "SearchingTarget",
                   "unknown value " + std::to_string(search) + " (0, 1 or 99 for none)");
        }
        for (const SpecialKind& special : kSpecialKinds) {
            // Only the four kinds in kSpecialKinds tie a tank to a name; a MINE tank called "Mine
            // Tank" passes, and tanks of other kinds may have any name.
            if (tank.bulletTypeA == special.kind &&
                WithoutBlanks(tank.tankName) != special.className) {
                Report(table, line, "Name",
                       "a tank of this attack kind is named after its class: \"" + tank.tankName +
                           "\" without blanks must be \"" + std::string(special.className) + "\"");
            }
        }
        const std::pair<const char*, const std::string*> keys[] = {
            {"target_txt", &tank.target_txt},
            {"story_txt", &tank.story_txt},
            {"skill_txt", &tank.skill_txt},
            {"name_txt", &tank.name_txt},
        };
        for (const auto& [column, key] : keys) {
            if (!_data.dic_Localize.contains(*key)) {
                Report(table, line, column, "the text key \"" + *key + "\" is not in Localization");
            }
        }
        // Kinds may share a skill text; its format is checked once.
        if (const int arguments = SkillArguments(tank.skill_txt);
            arguments > 0 && checkedSkills.insert(tank.skill_txt).second) {
            // A skill key absent from Localization was already reported by the loop above, and
            // CheckFormat returns silently for it, so there is one message and not two.
            CheckFormat(tank.skill_txt, arguments, "the inventory's skill text");
        }
    }
}

void DataValidator::CheckStages() {
    constexpr std::string_view table = "StageData";
    int expected = 0;
    for (const auto& [index, stage] : _data.dic_StageData) {
        const int line = LineOf(table, "stage", index);
        if (index != expected) {
            Report(table, line, "stage",
                   "stage " + std::to_string(index) + " where stage " + std::to_string(expected) +
                       " comes next (stages are numbered 0, 1, 2, ... in row order)");
        }
        // Counting goes on from the index actually found, so one gap gives one report: for stages
        // 0, 1, 3, 4 only stage 3 is named.
        expected = index + 1;
        // A stage's chapter is the key of a world-map page, and that page must be one that holds
        // stages.
        const WorldMapData* page = _data.dic_WorldMapData.find(stage.chapter);
        if (page == nullptr) {
            Report(table, line, "chapter",
                   "chapter " + std::to_string(stage.chapter) + " is not in WorldMapData");
        } else if (page->endmap == 1) {
            Report(table, line, "chapter",
                   "chapter " + std::to_string(stage.chapter) +
                       " is a world-map page without stages (endmap 1)");
        }
        for (const std::int16_t monster : stage.appearEnemy) {
            if (!_data.dic_MonsterData.contains(monster)) {
                Report(table, line, "appearEnemy",
                       "monster " + std::to_string(monster) + " is not in MonsterBaseData");
            }
        }
        if (stage.enemyLevel.size() != stage.appearEnemy.size()) {
            Report(table, line, "Enemylevel",
                   std::to_string(stage.enemyLevel.size()) + " levels for " +
                       std::to_string(stage.appearEnemy.size()) + " monsters in appearEnemy");
        }
        const std::pair<const char*, int> pieces[] = {
            {"threeStar_piece", stage.rewardPiece_star3},
            {"clearReward_piece", stage.rewardPiece_Clear},
        };
        for (const auto& [column, piece] : pieces) {
            // An index of 0 or less is not looked up, so a stage without this reward needs no
            // RewardPiece row.
            if (piece > 0 && !_data.dic_RewardPieceData.contains(piece)) {
                Report(table, line, column,
                       "reward-piece index " + std::to_string(piece) + " is not in RewardPiece");
            }
        }
        // The tank cell is looked up only when the piece index for three stars is 0 or less; with
        // rewardPiece_star3 = 4 the kind in the tank cell is not examined.
        if (stage.rewardPiece_star3 <= 0 && stage.rewardTank_star3 > 0 &&
            !_data.dic_TankBaseData.contains(stage.rewardTank_star3)) {
            Report(
                table, line, "threeStar_tank",
                "tank kind " + std::to_string(stage.rewardTank_star3) + " is not in TankBaseData");
        }
        // Loading a schedule refills only the schedule map, so the walk over dic_StageData stays
        // valid.
        CheckSchedule(stage);
    }
}

void DataValidator::CheckSchedule(const StageData& stage) {
    const int phase = stage.chapter;
    // Stage indices count from 0 and schedule names from 1. The number runs on across chapters:
    // index 20 in chapter 2 reads "Stage/Phase2/Stage21".
    const int number = stage.stageIndex + 1;
    const std::string table = DataTable::StageTableName(phase, number);
    const DataTable::StageSchedule* schedule = _data.LoadStageData(phase, number, _problems);
    if (schedule == nullptr) {
        // LoadStageData has already added its errors to _problems, so nothing more is reported
        // here.
        return;
    }
    std::size_t total = 0;
    for (const auto& [second, wave] : *schedule) {
        const int line = LineOf(table, "index", second);
        // Both ends are allowed: with MOSTER_APPEAR_TIME at 60, second 60 passes and 61 is
        // reported.
        if (second < 0 || second > static_cast<int>(ConstValue::MOSTER_APPEAR_TIME)) {
            Report(table, line, "index",
                   "second " + std::to_string(second) + " is outside 0 to " +
                       std::to_string(static_cast<int>(ConstValue::MOSTER_APPEAR_TIME)) +
                       ", when enemies are started");
        }
        total += wave.EnemyArray.size();
        std::set<int> reported;
        for (const int monster : wave.EnemyArray) {
            // Each monster is judged once per wave: {3, 3, 3} with an unknown monster 3 gives one
            // report. Another second starts a new set and reports it again.
            if (!reported.insert(monster).second) {
                continue;
            }
            if (!_data.dic_MonsterData.contains(monster)) {
                Report(table, line, "Enemy",
                       "monster " + std::to_string(monster) + " is not in MonsterBaseData");
            } else if (std::find(stage.appearEnemy.begin(), stage.appearEnemy.end(), monster) ==
                       stage.appearEnemy.end()) {
                Report(table, line, "Enemy",
                       "monster " + std::to_string(monster) + " is not listed by stage " +
                           std::to_string(stage.stageIndex) + " in StageData (appearEnemy)");
            }
        }
    }
    // A schedule with only a header gets here too, since LoadStageData accepts zero rows. It is
    // reported without a line because no single row is at fault.
    if (total == 0) {
        Report(table, 0, "Enemy", "the schedule starts no enemy, so the stage cannot be won");
    }
}

void DataValidator::CheckRewardPieces() {
    constexpr std::string_view table = "RewardPiece";
    for (const auto& [index, piece] : _data.dic_RewardPieceData) {
        const int line = LineOf(table, "index", index);
        if (!_data.dic_TankBaseData.contains(piece.pieceType)) {
            // The report names the table's column, "pieceIndex", which differs from the field
            // pieceType that holds its value.
            Report(table, line, "pieceIndex",
                   "tank kind " + std::to_string(piece.pieceType) + " is not in TankBaseData");
        }
        // Equal ends are valid and mean a fixed amount; 5 to 5 passes, 6 to 5 does not.
        if (piece.min < 0 || piece.min > piece.max) {
            Report(table, line, "max",
                   "the range " + std::to_string(piece.min) + " to " + std::to_string(piece.max) +
                       " is empty or negative");
        }
    }
}

void DataValidator::CheckRandomRewards() {
    constexpr std::string_view table = "TankPieceRandomReward";
    for (const auto& [index, draw] : _data.dic_PieceRandomReward) {
        const int line = LineOf(table, "index", index);
        if (draw.rate.size() != static_cast<std::size_t>(ConstValue::TOTAL_TANK_COUNT)) {
            Report(table, line, "index",
                   std::to_string(draw.rate.size()) + " weights where every one of the " +
                       std::to_string(ConstValue::TOTAL_TANK_COUNT) + " tank kinds needs one");
        }
        // Added up in 64 bits, so a total above 2147483647 is seen as too large and does not wrap
        // into a value that looks valid.
        std::int64_t sum = 0;
        for (std::size_t k = 0; k < draw.rate.size(); ++k) {
            if (draw.rate[k] < 0) {
                // The weight columns count from 1 and the kinds from 0, so a bad weight for kind 0
                // is reported at "tank1".
                Report(table, line, engine::Format("tank{0}", k + 1),
                       "a weight cannot be negative");
            }
            sum += draw.rate[k];
        }
        // Tested apart from the single weights, because a sum can hide a negative one: 5, -2 and 3
        // add up to 6. All zeros are caught here, as no weight is negative then.
        if (sum <= 0 || sum > std::numeric_limits<std::int32_t>::max()) {
            Report(table, line, "index",
                   "the weights add up to " + std::to_string(sum) +
                       "; a draw needs a sum from 1 to 2147483647");
        }
    }
}

void DataValidator::CheckDailyGifts() {
    constexpr std::string_view table = "DailyLoginGift";
    for (int day = 0; day < kGiftDays; ++day) {
        if (!_data.dic_DailyGiftData.contains(day)) {
            Report(table, 0, "index",
                   "day " + std::to_string(day) + " of the " + std::to_string(kGiftDays) +
                       "-day cycle is missing");
        }
    }
    for (const auto& [day, gift] : _data.dic_DailyGiftData) {
        const int line = LineOf(table, "index", day);
        // Counts kinds of gift, not amounts: 10 gems, 5 fuel and 3 pieces make 3 and fit the
        // popup; any gold on top makes 4 and is reported.
        const int kinds = (gift.redgem > 0 ? 1 : 0) + (gift.fuel > 0 ? 1 : 0) +
                          (gift.gold > 0 ? 1 : 0) + (gift.randomPieceNumber > 0 ? 1 : 0);
        if (kinds > ConstValue::DAILY_REWARD_MAX) {
            Report(table, line, "index",
                   std::to_string(kinds) + " kinds of gift where the popup shows at most " +
                       std::to_string(ConstValue::DAILY_REWARD_MAX));
        }
        // pieceType matters only when random pieces are given, so a day without them may hold any
        // value there.
        if (gift.randomPieceNumber > 0 && !_data.dic_PieceRandomReward.contains(gift.pieceType)) {
            Report(table, line, "pieceType",
                   "random-piece index " + std::to_string(gift.pieceType) +
                       " is not in TankPieceRandomReward");
        }
    }
}

void DataValidator::CheckStore() {
    constexpr std::string_view table = "Store";
    std::set<int> dailyPositions;
    for (const auto& [index, offer] : _data.dic_StoreData) {
        const int line = LineOf(table, "index", index);
        if (!InRange(offer.saleType, 0, 3)) {
            Report(table, line, "saleType", "unknown sale kind " + std::to_string(offer.saleType));
        }
        if (!InRange(offer.tapType, 0, 3)) {
            Report(table, line, "tap", "unknown shop tab " + std::to_string(offer.tapType));
        }
        if (offer.valueMin > offer.valueMax) {
            Report(table, line, "valueMax",
                   "the amount range " + std::to_string(offer.valueMin) + " to " +
                       std::to_string(offer.valueMax) + " is empty");
        }
        // A sale kind outside 0 to 3 may be cast as well: it equals neither piece kind, so the row
        // gets no second report about its pieceType.
        const auto sale = static_cast<ConstValue::SHOP_SALE_TYPE>(offer.saleType);
        if ((sale == ConstValue::SHOP_SALE_TYPE::PIECE ||
             sale == ConstValue::SHOP_SALE_TYPE::RANDOM_PIECE) &&
            !_data.dic_PieceRandomReward.contains(offer.pieceType)) {
            Report(table, line, "pieceType",
                   "random-piece index " + std::to_string(offer.pieceType) +
                       " is not in TankPieceRandomReward");
        }
        if (offer.tapType == kDailyTab) {
            // Several offers may share a position; the set only records that a position has at
            // least one row.
            dailyPositions.insert(offer.slotPos);
        }
    }
    // Positions count from 1 up to and including kDailySlots, unlike the days of the login gift,
    // which start at 0.
    for (int position = 1; position <= kDailySlots; ++position) {
        if (!dailyPositions.contains(position)) {
            Report(table, 0, "position",
                   "daily-sale position " + std::to_string(position) +
                       " has no Daily row (tap 1), so its slot can never be filled");
        }
    }
}

void DataValidator::CheckLevels() {
    constexpr std::string_view table = "ExpUserLevel";
    // Levels start at 1, where CheckStages starts at 0.
    int expected = 1;
    for (const auto& [level, row] : _data.dic_LevelData) {
        if (level != expected) {
            Report(table, LineOf(table, "userLevel", level), "userLevel",
                   "level " + std::to_string(level) + " where level " + std::to_string(expected) +
                       " comes next (levels run 1, 2, 3, ... in row order)");
        }
        // As with stages, counting resumes from the level found: 1, 2, 4, 5 gives one report, for
        // level 4.
        expected = level + 1;
    }
    // A file without rows ends Run before this check. The map can still be empty here when the
    // file has rows but none of them could be converted.
    if (_data.dic_LevelData.empty()) {
        Report(table, 0, "userLevel", "the table holds no level");
    }
}

void DataValidator::CheckTexts() {
    constexpr std::string_view table = "Localization";
    // Walks the enumeration by number, so its members must run from 0 to E_LocalizeKeyCount - 1
    // without gaps.
    for (std::int32_t i = 0; i < E_LocalizeKeyCount; ++i) {
        const std::string key(NameOf(static_cast<E_LocalizeKey>(i)));
        if (!_data.dic_Localize.contains(key)) {
            Report(table, 0, "key", "no text for the interface key \"" + key + "\"");
        }
    }
    for (int page = 1; page <= kGuidePages; ++page) {
        // Each guide page needs both texts; page 1 asks for "guideTitle1" and "guideDesc1".
        for (const char* pattern : {"guideTitle{0}", "guideDesc{0}"}) {
            const std::string key = engine::Format(pattern, page);
            if (!_data.dic_Localize.contains(key)) {
                Report(table, 0, "key", "no text for the guide key \"" + key + "\"");
            }
        }
    }
    // Pairs each interface format with the number of values filled into it. The number has to
    // follow the code that fills the text, or good texts are reported.
    const std::pair<E_LocalizeKey, int> formats[] = {
        {E_LocalizeKey::startAniworldMapTitle, 2},
        {E_LocalizeKey::stageString, 1},
        {E_LocalizeKey::GemLimit, 1},
    };
    for (const auto& [key, arguments] : formats) {
        if (_data.dic_Localize.contains(std::string(NameOf(key)))) {
            CheckFormat(NameOf(key), arguments, "the interface");
        }
    }
}

void DataValidator::CheckFormat(std::string_view key, int argumentCount, std::string_view user) {
    constexpr std::string_view table = "Localization";
    const LocalizeData* text = _data.dic_Localize.find(std::string(key));
    // An absent text is reported by the callers' own checks, so it is passed over here.
    if (text == nullptr) {
        return;
    }
    const int line = LineOf(table, "key", std::string(key));
    std::set<int> used;
    std::string error;
    if (!Placeholders(text->eng, used, error)) {
        Report(table, line, "english", "the format \"" + std::string(key) + "\": " + error);
        // After a malformed placeholder the set holds only the numbers found before it; going on
        // would wrongly report the later ones as lacking.
        return;
    }
    for (const int index : used) {
        // Placeholders count from 0, so with one value {0} is filled and {1} is not.
        if (index >= argumentCount) {
            Report(table, line, "english",
                   "the format \"" + std::string(key) + "\" uses {" + std::to_string(index) +
                       "}, but " + std::string(user) + " fills only " +
                       std::to_string(argumentCount) + " value(s)");
        }
    }
    // The other direction: a value that is filled in but never shown. With two values, a text that
    // uses only {0} is reported as lacking {1}.
    for (int index = 0; index < argumentCount; ++index) {
        if (!used.contains(index)) {
            Report(table, line, "english",
                   "the format \"" + std::string(key) + "\" lacks {" + std::to_string(index) +
                       "}, which " + std::string(user) + " fills");
        }
    }
}

// Gives 0 when no problem was found and 1 otherwise, in the manner of a command's exit status.
int RunValidateData(std::ostream& out) {
    // Starts empty: Run loads the tables itself, so no LoadData call is needed before it.
    DataTable data;
    DataValidator validator(data);
    const DataProblems problems = validator.Run();
    for (const DataProblem& problem : problems) {
        out << problem.ToString() << '\n';
    }
    if (validator.SkippedCrossChecks()) {
        out << "validate-data: the checks between tables were skipped, as a table is missing\n";
    }
    if (!problems.empty()) {
        out << "validate-data: " << problems.size()
            << (problems.size() == 1 ? " problem" : " problems") << " found\n";
        return 1;
    }
    // The number of stages serves as the number of schedules, because CheckStages loads one
    // schedule for each stage record.
    out << "validate-data: " << DataTable::kTableNames.size() << " tables and "
        << data.dic_StageData.size() << " enemy schedules are sound\n";
    return 0;
}
