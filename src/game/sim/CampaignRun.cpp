// One simulated campaign with the real game.
#include "game/sim/CampaignRun.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/FakeClock.h"
#include "engine/core/Log.h"
#include "game/app/MainController.h"
#include "game/battle/bot/AutoplayRun.h"
#include "game/data/ConstValue.h"
#include "game/data/TableController.h"
#include "game/player/BaseData.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"
#include "game/player/UserInfo.h"
#include "game/screens/Popup_CommonReward.h"
#include "game/screens/Popup_DailyReward.h"
#include "game/ui/Utils.h"

namespace {

// A battle with its menus before and after takes the player about two minutes.
constexpr double kSecondsPerBattle = 120;
// The calendar day the campaign starts on (a Monday).
constexpr int kStartYear = 2025;
constexpr int kStartMonth = 1;
constexpr int kStartDay = 6;

std::vector<int> StarterKinds() {
    return {ConstValue::INIT_INVEN_TANK_INDEX.begin(), ConstValue::INIT_INVEN_TANK_INDEX.end()};
}

}  // namespace

// The keys have to stay the same as those FromJson reads. The ordered type writes them in the
// order they are set here.
nlohmann::ordered_json CampaignRun::Battle::ToJson() const {
    nlohmann::ordered_json line;
    line["day"] = day;
    line["sitting"] = sitting;
    line["stage"] = stage;
    line["chapter"] = chapter;
    line["attempt"] = attempt;
    line["replay"] = replay;
    line["win"] = win;
    line["stars"] = stars;
    line["deck"] = deck;
    line["deckLevels"] = deckLevels;
    line["gold"] = gold;
    line["goldEarned"] = goldEarned;
    line["upgradeGold"] = upgradeGold;
    line["tanks"] = tanks;
    return line;
}

// Every key is required: at() throws for a missing one and get() for a value of the wrong type, so
// a damaged line gives an exception and not a half-filled battle.
CampaignRun::Battle CampaignRun::Battle::FromJson(const nlohmann::json& line) {
    Battle battle;
    battle.day = line.at("day").get<int>();
    battle.sitting = line.at("sitting").get<int>();
    battle.stage = line.at("stage").get<int>();
    battle.chapter = line.at("chapter").get<int>();
    battle.attempt = line.at("attempt").get<int>();
    battle.replay = line.at("replay").get<bool>();
    battle.win = line.at("win").get<bool>();
    battle.stars = line.at("stars").get<int>();
    battle.deck = line.at("deck").get<std::vector<int>>();
    battle.deckLevels = line.at("deckLevels").get<std::vector<int>>();
    battle.gold = line.at("gold").get<std::int64_t>();
    battle.goldEarned = line.at("goldEarned").get<std::int64_t>();
    battle.upgradeGold = line.at("upgradeGold").get<std::int64_t>();
    battle.tanks = line.at("tanks");
    return battle;
}

CampaignRun::CampaignRun(engine::Engine& engine, engine::FakeClock& clock, Settings settings)
    : _engine(engine), _clock(clock), _settings(std::move(settings)) {}

int CampaignRun::NextStage() const {
    const UserInfo* user =
        MainController::instance != nullptr ? MainController::instance->userInfo() : nullptr;
    // A negative count is taken as stage 0 not yet cleared, which makes stage 1 the next one; the
    // same goes for a missing player.
    if (user == nullptr || user->GetStageClearCount(0) < 0) {
        return 1;
    }
    // With index 4 as the highest cleared, which is stage 5, the next is stage 6. After the last
    // stage the result lies past the end, and Play uses that to stop.
    return user->clearedStage() + 2;  // stage numbers count from 1, indexes from 0
}

// Finds the first cleared stage whose third star is still missing and would bring a tank the
// player does not own, and returns its number counted from 1, or 0 if there is none. Player,
// tables and inventory have to be loaded.
int CampaignRun::ReplayStage() const {
    const UserInfo* user = MainController::instance->userInfo();
    const DataTable& tables = *TableController::instance->dataTable;
    for (const auto& [index, stars] : user->stageClearInfo()) {
        const StageData* row = tables.dic_StageData.find(index);
        if (stars >= 3 || row == nullptr || row->rewardPiece_star3 != 0 ||
            row->rewardTank_star3 <= 0) {
            continue;
        }
        const InvenTankData* kind = SaveData::invenData->GetInvenData(row->rewardTank_star3);
        // _replays is keyed by stage number, not by index. The limit keeps a stage whose third
        // star is out of reach from being replayed forever.
        const auto replayed = _replays.find(index + 1);
        if ((kind == nullptr || !kind->isGain) &&
            (replayed == _replays.end() || replayed->second < kMaxReplays)) {
            return index + 1;
        }
    }
    return 0;
}

void CampaignRun::ClaimDailyGift() {
    BaseData& base = *SaveData::baseData;
    const DataTable* tables = TableController::instance->dataTable;
    // The opposite of the test the world screen uses for a due gift, so the simulated player
    // claims exactly when a real one could.
    if (base.dailyGiftNextTime >= engine::Clock::Now()) {
        return;
    }
    const DailyLoginGiftData* row = tables->GetDailyGift(base.dailyGiftClaim);
    if (row == nullptr) {
        // The next gift time is left alone here, so the following sitting tries again.
        return;
    }
    if (const auto gifts = Popup_DailyReward::GetGiftList(*row)) {
        for (const RewardItem& gift : *gifts) {
            Popup_CommonReward::Credit(gift);
        }
    }
    // Moves the time on after a single gift, so one call claims at most one, however many days
    // have passed.
    base.UpdateDailyNextTime();
}

void CampaignRun::ChooseDeck() {
    InvenData& inven = *SaveData::invenData;
    std::vector<int> kinds;
    if (_settings.profile.starterDeckOnly) {
        kinds = StarterKinds();
    } else {
        for (const auto& [kind, entry] : inven.tanklist) {
            if (entry->isGain) {
                kinds.push_back(kind);
            }
        }
        // Highest level first; the stable sort leaves equal levels in inventory order, so the
        // choice does not waver between calls.
        std::stable_sort(kinds.begin(), kinds.end(), [&inven](int a, int b) {
            return inven.GetInvenData(a)->level > inven.GetInvenData(b)->level;
        });
    }
    // The minimum matters because resize would otherwise fill a short list up with kinds of number
    // 0.
    kinds.resize(std::min<std::size_t>(kinds.size(), ConstValue::GAMESTART_DECK_LIMIT));
    // Sorted by kind so that the same choice compares equal to the stored deck. With a limit of 2
    // and kinds 3, 7 and 9 at levels 5, 5 and 8, the choice 9, 3 becomes the deck 3, 9.
    std::sort(kinds.begin(), kinds.end());
    if (const std::vector<int>* deck = inven.decklist.find(0); deck != nullptr && *deck == kinds) {
        return;
    }
    // The deck is looked up afresh on each pass, since every removal changes it.
    while (const std::vector<int>* deck = inven.decklist.find(0)) {
        if (deck->empty()) {
            break;
        }
        inven.DelectDeckTank(0, deck->front());
    }
    for (const int kind : kinds) {
        inven.AddDeckTank(0, kind);
    }
}

std::int64_t CampaignRun::BuyUpgrades() {
    InvenData& inven = *SaveData::invenData;
    BaseData& base = *SaveData::baseData;
    // Deck 0 has to exist, so ChooseDeck comes before this. Its kinds lead the list, which lets
    // them win ties of level against kinds outside the deck.
    std::vector<int> candidates = *inven.decklist.find(0);
    if (!_settings.profile.deckOnlyUpgrades) {
        for (const auto& [kind, entry] : inven.tanklist) {
            if (entry->isGain &&
                std::find(candidates.begin(), candidates.end(), kind) == candidates.end()) {
                candidates.push_back(kind);
            }
        }
    }
    std::int64_t spent = 0;
    while (true) {
        // The lowest kind that can be raised goes first, so the deck rises together.
        int best = -1;
        for (const int kind : candidates) {
            const InvenTankData* entry = inven.GetInvenData(kind);
            // A price of 0 or less counts as no further level. The reserve has to be left after
            // paying: with 105000 gold and 100000 kept back, a price of 5000 is allowed and 6000
            // is not.
            const int pieces = inven.GetNextLevelPiece(kind);
            const std::int64_t price = inven.GetNextLevelPrice(kind);
            if (entry == nullptr || price <= 0 || entry->remainPiece < pieces ||
                base.curGold - price < _settings.profile.goldReserve) {
                continue;
            }
            if (best < 0 || entry->level < inven.GetInvenData(best)->level) {
                best = kind;
            }
        }
        if (best < 0) {
            return spent;
        }
        // Read before the upgrade, because afterwards the call would give the price of the
        // following level.
        const std::int64_t price = inven.GetNextLevelPrice(best);
        // A refused upgrade has to end the loop, since the same kind would be picked again on the
        // next pass.
        if (!inven.UpgradeLevel(best)) {
            return spent;
        }
        spent += price;
    }
}

// Plays day by day and sitting by sitting on the loaded save, passing each finished battle to
// onBattle. True means that the days ran out or the wanted stages are done, false that a battle
// could not be played.
bool CampaignRun::Play(const std::function<void(const Battle&)>& onBattle) {
    const engine::Ticks start = engine::Clock::FromDate(kStartYear, kStartMonth, kStartDay);
    int battles = 0;
    int attempt = 0;
    int attemptStage = 0;
    std::int64_t upgradeGold = 0;
    for (int day = 0; day < _settings.days; ++day) {
        for (std::size_t sitting = 0; sitting < _settings.profile.sittings.size(); ++sitting) {
            const engine::Ticks at = engine::Clock::AddHours(engine::Clock::AddDays(start, day),
                                                             _settings.profile.sittings[sitting]);
            // The clock only moves forward: if the battles of one sitting run past the hour of the
            // next, that one starts late.
            if (at > _clock.Now()) {
                _clock.Set(at);
            }
            CustomUtils::Utils::Cal_FuelChargeTime();
            // Claimed before the upgrades, so that the gift can already be spent on them.
            ClaimDailyGift();
            ChooseDeck();
            upgradeGold += BuyUpgrades();
            // Chosen again because the upgrades may have changed which kinds have the highest
            // levels.
            ChooseDeck();
            while (SaveData::baseData->curFuel >= ConstValue::FUEL_VALUE_PER_STAGE) {
                // Farming means one battle on the stage before the next one: stuck at stage 12,
                // the player repeats 11. At stage 1 this gives 0, and the usual choice applies.
                const int farm = _farmNext ? NextStage() - 1 : 0;
                const int replay = farm > 0 ? 0 : ReplayStage();
                const int stage = farm > 0 ? farm : replay > 0 ? replay : NextStage();
                _farmNext = false;
                // Replays are chosen ahead of new stages, so the campaign ends only when none is
                // left to play.
                if (stage > _settings.stages) {
                    return true;
                }
                Battle battle;
                if (farm > 0) {
                    battle.replay = true;
                    battle.attempt = 1;
                } else if (replay > 0) {
                    battle.replay = true;
                    battle.attempt = ++_replays[replay];
                } else {
                    // Farming and replays leave attemptStage alone, so they do not break the
                    // count: two losses at stage 12, a replay of 5, then stage 12 again is attempt
                    // 3.
                    attempt = stage == attemptStage ? attempt + 1 : 1;
                    attemptStage = stage;
                    battle.attempt = attempt;
                }
                battle.day = day;
                battle.sitting = static_cast<int>(sitting);
                battle.stage = stage;
                if (const StageData* row =
                        TableController::instance->dataTable->dic_StageData.find(stage - 1)) {
                    battle.chapter = row->chapter;
                }
                // Deck and levels are recorded before the battle, as the upgrades after it may
                // change both.
                battle.deck = *SaveData::invenData->decklist.find(0);
                for (const int kind : battle.deck) {
                    battle.deckLevels.push_back(SaveData::invenData->GetInvenData(kind)->level);
                }
                const std::int64_t goldBefore = SaveData::baseData->curGold;
                // Each battle gets its own seed from the campaign's seed and the battle count:
                // seed 3 and battle 17 give 3 * 1000003 + 17 = 3000026.
                const std::uint64_t seed =
                    _settings.seed * 1'000'003ULL + static_cast<unsigned>(battles);
                const std::optional<BattleBot::Report> report =
                    AutoplayRun::PlayBattle(_engine, stage, seed, 0);
                ++battles;
                if (!report) {
                    engine::Log::Error("CampaignRun: stage " + std::to_string(stage) +
                                       " could not be played");
                    return false;
                }
                _clock.AdvanceSeconds(kSecondsPerBattle);
                // Follows the clock's advance, so the minutes spent in battle count towards the
                // refill before the loop tests the fuel again.
                CustomUtils::Utils::Cal_FuelChargeTime();
                battle.win = report->win;
                battle.stars = report->stars;
                battle.tanks = report->tanks;
                // Taken before BuyUpgrades, which would otherwise lower the earnings by what it
                // spends.
                battle.goldEarned = SaveData::baseData->curGold - goldBefore;
                // Only a lost try at a new stage leads to farming. Once the count has reached
                // kFarmAfter, each further loss there brings another single farming battle.
                _farmNext = !battle.replay && !battle.win && battle.attempt >= kFarmAfter;
                ChooseDeck();
                upgradeGold += BuyUpgrades();
                ChooseDeck();
                // Covers everything spent since the previous battle's record, including the
                // upgrades at the start of a sitting: 500 there and 200 after the battle give 700.
                battle.upgradeGold = upgradeGold;
                upgradeGold = 0;
                battle.gold = SaveData::baseData->curGold;
                onBattle(battle);
            }
        }
    }
    return true;
}
