// The battle bot's choices, made from what the screen shows and carried out by pointer input.
#include "game/battle/bot/BattleBot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "game/battle/BattleReport.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/MyTankParent.h"
#include "game/battle/TankBlock.h"
#include "game/battle/TankUpgradeButton.h"
#include "game/battle/UIController.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"
#include "game/data/ConstValue.h"
#include "game/data/GameEnums.h"
#include "game/ui/Utils.h"

namespace {

// Plays the battle through pointer input, choosing one action at a time. Step waits until the game
// is in play and earlier input has run out, then tries a merge, a better placement, a purchase and
// a reinforcement in that order, and pauses after the first that goes through. Merging and placing
// share a cached BotPlacement and a fresh layout of the grid, both indexed in the order of
// AllBlocks. Purchases and reinforcements must leave the gold reserve, fixed at the first step in
// play, untouched.
constexpr const char* kRandomButton = "UICanvas/UIPanel/BottomUI/RandomButton";

using E_GAMESTATE = GameController::E_GAMESTATE;

// The tank record of a full cell, or nullptr.
const TankInfo* InfoOf(const TankBlock* block) {
    if (block == nullptr || block->tankblockState() != TankBlock::E_TANKBLOCK_STATE::E_FULL ||
        block->myTank() == nullptr || block->myTank()->myTankBody() == nullptr) {
        return nullptr;
    }
    return block->myTank()->myTankBody()->tankinfo();
}

// Returns blocks.size() when the block is not in the list, so callers pass blocks taken from that
// same list.
std::size_t IndexOf(const std::vector<TankBlock*>& blocks, const TankBlock* block) {
    return static_cast<std::size_t>(std::find(blocks.begin(), blocks.end(), block) -
                                    blocks.begin());
}

}  // namespace

std::string BattleBot::Report::ToJson() const {
    // The ordered type writes the keys in the order they are set here, which keeps the lines of
    // different runs comparable.
    nlohmann::ordered_json line;
    line["stage"] = stage;
    line["seed"] = seed;
    line["win"] = win;
    line["stars"] = stars;
    // Three decimals: the clock adds float frame steps, so more digits only show rounding.
    line["endTime"] = std::round(static_cast<double>(endTime) * 1000.0) / 1000.0;
    line["kills"] = kills;
    // An empty result, as after a defeat, is written as null so that readers can tell it from a
    // list of values.
    if (result.empty()) {
        line["result"] = nullptr;
    } else {
        line["result"] = result;
    }
    line["goldBefore"] = goldBefore;
    line["goldAfter"] = goldAfter;
    line["fuelBefore"] = fuelBefore;
    line["fuelAfter"] = fuelAfter;
    line["tanks"] = tanks;
    return line.dump();
}

BattleBot::BattleBot(engine::Engine& engine) : _driver(engine) {}

std::int64_t BattleBot::Reserve(std::int64_t savedGold) {
    // A quarter of the gold may be spent, up to kMaxAllowance. With 1000 gold and the cap not
    // reached, the allowance is 250 and the reserve 750.
    const std::int64_t allowance = std::min<std::int64_t>(savedGold / 4, kMaxAllowance);
    return std::max<std::int64_t>(savedGold - allowance, 0);
}

bool BattleBot::Affords(std::int64_t price) const {
    const GameController& game = *GameController::instance;
    // With a reserve of 750 and a balance of 1000, a price of 200 leaves 800 and passes, while 300
    // leaves 700 and is refused.
    return game.tempGameBalance >= price && game.tempGameBalance - price >= _reserve.value_or(0);
}

bool BattleBot::Finished() const {
    const GameController* game = GameController::instance;
    return game != nullptr &&
           (game->gameState() == E_GAMESTATE::E_SUC || game->gameState() == E_GAMESTATE::E_FAIL);
}

void BattleBot::Step() {
    const GameController* game = GameController::instance;
    // Input still pending would be cut across by a new choice, and the grid may not yet show the
    // effect of the last one.
    if (game == nullptr || game->gameState() != E_GAMESTATE::E_PLAY || game->bPause ||
        MyTankController::instance == nullptr || _driver.PendingFrames() > 0) {
        return;
    }
    // Taken once, before the bot has spent anything. Working it out again from a shrinking balance
    // would lower the reserve with each purchase.
    if (!_reserve) {
        _reserve = Reserve(game->tempGameBalance);
    }
    if (_wait > 0) {
        --_wait;
        return;
    }
    // The short circuit lets through at most one action per step. Merging comes first since it
    // costs nothing and frees a cell for the purchase.
    if (TryMerge() || TryPlace() || TryPurchase() || TryReinforce()) {
        _wait = kPauseFrames;
    }
}

bool BattleBot::TryMerge() {
    const std::vector<TankBlock*> blocks = MyTankController::instance->AllBlocks();
    TankBlock* from = nullptr;
    TankBlock* onto = nullptr;
    // Starting at the top level leaves out tanks that cannot merge further; from then on just a
    // strictly lower pair replaces the one found. With one kind at levels 2, 1, 2, 1 in cells 0 to
    // 3, cells 0 and 2 are found first, then 1 and 3 win.
    int bestLevel = ConstValue::MAX_MERGE;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const TankInfo* a = InfoOf(blocks[i]);
        if (a == nullptr || a->tankMergeLv >= bestLevel) {
            continue;
        }
        for (std::size_t j = i + 1; j < blocks.size(); ++j) {
            const TankInfo* b = InfoOf(blocks[j]);
            if (b != nullptr && b->tankBaseData.tankindex == a->tankBaseData.tankindex &&
                b->tankMergeLv == a->tankMergeLv) {
                from = blocks[j];
                onto = blocks[i];
                bestLevel = a->tankMergeLv;
                break;
            }
        }
    }
    if (from == nullptr) {
        return false;
    }
    // The merged tank stays in the cell it is dropped on, so the direction of the drag decides its
    // position. Without a placement or a readable layout the earlier cell keeps it.
    if (const BotPlacement* placement = Placement()) {
        if (const auto layout = CurrentLayout()) {
            const std::size_t a = IndexOf(blocks, onto);
            const std::size_t b = IndexOf(blocks, from);
            if (placement->MergeOnto(*layout, a, b) == b) {
                std::swap(from, onto);
            }
        }
    }
    if (!Drag(*from, *onto)) {
        return false;
    }
    ++_merges;
    return true;
}

bool BattleBot::Drag(const TankBlock& from, const TankBlock& to) {
    const auto start = engine::InputDriver::ScreenCentreOf(from.GetObject().Path());
    const auto end = engine::InputDriver::ScreenCentreOf(to.GetObject().Path());
    // Both ends are looked up before the press, so a missing cell leaves no half-finished drag.
    // True means the input was handed to the driver, not that the game has accepted the move.
    if (!start || !end) {
        return false;
    }
    _driver.Press(*start);
    _driver.DragTo(*end, kDragSteps);
    _driver.Release();
    return true;
}

const BotPlacement* BattleBot::Placement() {
    // Built once and kept, which relies on the cells and way points staying where they are during
    // the battle.
    if (_placement) {
        return &*_placement;
    }
    const GameController& game = *GameController::instance;
    const std::vector<engine::Transform*>& way = game.trans_WayPoint();
    // Nothing is cached on this exit or the one below, so the next call tries again.
    if (way.size() < 2 || way.front() == nullptr) {
        return nullptr;
    }
    std::vector<engine::Vec2> loop;
    for (const engine::Transform* point : way) {
        if (point == nullptr) {
            return nullptr;
        }
        loop.push_back(point->LocalPosition().XY());
    }
    // The cells' centres in the way points' space, where the loop is.
    const engine::Transform* space = way.front()->Parent();
    std::vector<BotPlacement::Cell> cells;
    for (const TankBlock* block : MyTankController::instance->AllBlocks()) {
        const engine::Vec3 world = block->GetTransform().Position();
        // Way points are read in local coordinates, so the cells are brought into the space of the
        // first point's parent; this relies on the points sharing that parent. Without a parent,
        // world coordinates already match.
        const engine::Vec3 local = space != nullptr ? space->InverseTransformPoint(world) : world;
        cells.push_back({block->column(), block->row(), local.XY()});
    }
    _placement.emplace(std::move(cells), std::move(loop));
    return &*_placement;
}

std::optional<BotPlacement::Layout> BattleBot::CurrentLayout() const {
    BotPlacement::Layout layout;
    for (const TankBlock* block : MyTankController::instance->AllBlocks()) {
        // Each cell adds exactly one entry, empty or not, because the index in the layout is also
        // the index of the block.
        if (block->tankblockState() == TankBlock::E_TANKBLOCK_STATE::E_EMPTY &&
            block->myTank() == nullptr) {
            layout.emplace_back();
            continue;
        }
        const TankInfo* info = InfoOf(block);
        // A cell that is neither plainly empty nor holding a readable tank makes the whole layout
        // unusable, as a move planned around it could be wrong.
        if (info == nullptr) {
            return std::nullopt;
        }
        BotPlacement::Tank tank;
        tank.kind = info->tankBaseData.tankindex;
        tank.mergeLevel = info->tankMergeLv;
        tank.range = static_cast<float>(info->tankBaseData.baseRange);
        // Other bullet types keep the default buff value of a new Tank.
        if (info->tankBaseData.bulletTypeA == BULLET_TYPE::BUFF_ATTACK) {
            tank.buff = CustomUtils::Utils::GetBuffValue(info);
        }
        layout.push_back(tank);
    }
    return layout;
}

bool BattleBot::TryPlace() {
    const BotPlacement* placement = Placement();
    // Each stage passes on an empty value, so a missing placement, an unreadable layout and no
    // worthwhile move all end in the same exit.
    const auto layout = placement != nullptr ? CurrentLayout() : std::nullopt;
    const auto move = layout ? placement->BestMove(*layout) : std::nullopt;
    if (!move) {
        return false;
    }
    const std::vector<TankBlock*> blocks = MyTankController::instance->AllBlocks();
    if (!Drag(*blocks[move->from], *blocks[move->to])) {
        return false;
    }
    ++_moves;
    return true;
}

bool BattleBot::TryPurchase() {
    const GameController& game = *GameController::instance;
    // Checked before the tap, so that no input or pause is spent on a purchase without a free cell
    // or the gold for it.
    if (!MyTankController::instance->HasEmptyBlock() || !Affords(game.nextTankFee())) {
        return false;
    }
    if (!_driver.TapOn(kRandomButton)) {
        return false;
    }
    ++_purchases;
    return true;
}

bool BattleBot::TryReinforce() {
    GameController& game = *GameController::instance;
    if (game.uiController() == nullptr) {
        return false;
    }
    std::map<int, int> onGrid;  // tank kind -> tanks of it on the grid
    for (const TankBlock* block : MyTankController::instance->AllBlocks()) {
        if (const TankInfo* info = InfoOf(block)) {
            ++onGrid[info->tankBaseData.tankindex];
        }
    }
    const auto& done = BattleReport::Current().kinds();
    // The kind doing the most damage gets the reinforcement; tanks on the grid break ties.
    const TankUpgradeButton* best = nullptr;
    // Scores compare damage first, then the number of tanks. The -1 lets a kind with no damage yet
    // still qualify; 500 damage with three tanks beats 500 with one, but loses to 600 with one. On
    // a full tie the earlier button stays.
    std::pair<std::int64_t, int> bestScore{-1, 0};
    for (const TankUpgradeButton* button : game.uiController()->tankReinforceButton()) {
        if (!button->tankInfo() || !button->GetObject().ActiveInHierarchy()) {
            continue;
        }
        const int kind = button->tankInfo()->tableIndex;
        const int level = game.GetTankReinforceValue(kind);
        // The current level is the index of the next fee, so a level equal to the table's size
        // means nothing is left to buy. This test must come before the lookup.
        if (level >= static_cast<int>(ConstValue::ReinforceFee.size()) ||
            !Affords(ConstValue::ReinforceFee[static_cast<std::size_t>(level)])) {
            continue;
        }
        const auto count = onGrid.find(kind);
        // A kind without a tank on the grid is passed over, even if it did the most damage
        // earlier, since the gold would not help the tanks now fighting.
        if (count == onGrid.end()) {
            continue;
        }
        const auto totals = done.find(kind);
        const std::pair<std::int64_t, int> score{totals != done.end() ? totals->second.damage : 0,
                                                 count->second};
        if (score > bestScore) {
            best = button;
            bestScore = score;
        }
    }
    if (best == nullptr || !_driver.TapOn(best->GetObject().Path())) {
        return false;
    }
    ++_reinforcements;
    return true;
}
