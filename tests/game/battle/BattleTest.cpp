// The battle fixture: booting, starting a stage, and the player's actions on the battle screen.
#include "BattleTest.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyTank.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/MyTankParent.h"
#include "game/battle/TankBlock.h"
#include "game/battle/TankUpgradeButton.h"
#include "game/battle/UIController.h"
#include "game/battle/bot/StageStart.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"
#include "game/data/TableController.h"

namespace battle_test {

// Boots the game, starts a stage and then plays it through simulated taps, drags and clock jumps.
// StartBattle waits until GameController::instance exists and reports E_PLAY; the accessors
// dereference such pointers unchecked, so it has to run first. Player actions go through the input
// driver and end with Play(), while the queries read the grid, the HUD and the enemies afresh on
// each call. A failed ASSERT only leaves the helper it stands in, so a caller that can't continue
// has to check HasFatalFailure() itself.
void BattleTest::StartBattle(int stage, const std::function<void()>& beforeStart) {
    Boot();
    if (beforeStart) {
        beforeStart();
    }
    ASSERT_TRUE(StageStart::Start(stage, 0));
    ASSERT_GE(RunUntil([] {
                  return GameController::instance != nullptr &&
                         GameController::instance->gameState() ==
                             GameController::E_GAMESTATE::E_PLAY;
              }),
              0)
        << "the battle of stage " << stage << " did not start";
}

GameController& BattleTest::Game() {
    return *GameController::instance;
}

UIController& BattleTest::Hud() {
    return *GameController::instance->uiController();
}

MyTankController& BattleTest::Grid() {
    return *MyTankController::instance;
}

EnemyController& BattleTest::Enemies() {
    return *GameController::instance->enemyController();
}

// Only the tap is asserted, not that a tank appeared; a test that needs one has to look at
// FullCells() afterwards.
void BattleTest::BuyTank() {
    ASSERT_TRUE(driver.TapOn(kRandomButton));
    Play();
}

std::vector<TankBlock*> BattleTest::FullCells() {
    std::vector<TankBlock*> full;
    for (TankBlock* cell : Grid().AllBlocks()) {
        // The state alone is not enough: TankIn also demands a body with tank info, which lets
        // EqualPair and DifferentPair dereference TankIn(cell)->tankinfo() without checks.
        if (cell->tankblockState() == TankBlock::E_TANKBLOCK_STATE::E_FULL && TankIn(cell)) {
            full.push_back(cell);
        }
    }
    return full;
}

MyTank* BattleTest::TankIn(const TankBlock* cell) {
    if (cell == nullptr || cell->myTank() == nullptr) {
        return nullptr;
    }
    MyTank* tank = cell->myTank()->myTankBody();
    return tank != nullptr && tank->tankinfo() != nullptr ? tank : nullptr;
}

std::optional<std::pair<TankBlock*, TankBlock*>> BattleTest::EqualPair() {
    const std::vector<TankBlock*> full = FullCells();
    for (std::size_t i = 0; i < full.size(); ++i) {
        // Starting after i looks at each pair once and never pairs a cell with itself: three full
        // cells give 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < full.size(); ++j) {
            const TankInfo& a = *TankIn(full[i])->tankinfo();
            const TankInfo& b = *TankIn(full[j])->tankinfo();
            if (a.tankBaseData.tankindex == b.tankBaseData.tankindex &&
                a.tankMergeLv == b.tankMergeLv) {
                return std::make_pair(full[i], full[j]);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::pair<TankBlock*, TankBlock*>> BattleTest::DifferentPair() {
    const std::vector<TankBlock*> full = FullCells();
    for (std::size_t i = 0; i < full.size(); ++i) {
        for (std::size_t j = i + 1; j < full.size(); ++j) {
            // Merge levels are ignored here. Two tanks of one kind at levels 0 and 1 are therefore
            // found neither by this search nor by EqualPair.
            if (TankIn(full[i])->tankinfo()->tankBaseData.tankindex !=
                TankIn(full[j])->tankinfo()->tankBaseData.tankindex) {
                return std::make_pair(full[i], full[j]);
            }
        }
    }
    return std::nullopt;
}

engine::Vec2 BattleTest::ScreenOf(const TankBlock* cell) {
    const auto screen = engine::InputDriver::ScreenCentreOf(cell->GetObject().Path());
    EXPECT_TRUE(screen.has_value()) << cell->GetObject().Path();
    // A function that returns a value can't use ASSERT, so the failure is recorded above and a
    // default point lets the caller carry on.
    return screen.value_or(engine::Vec2{});
}

void BattleTest::Drag(const TankBlock* from, const TankBlock* to) {
    // The target point is worked out before the press, so nothing that lifting the tank changes on
    // screen can shift it.
    DragTo(from, ScreenOf(to));
}

void BattleTest::DragTo(const TankBlock* from, engine::Vec2 screen) {
    driver.Press(ScreenOf(from));
    driver.DragTo(screen, 6);
    driver.Release();
    Play();
}

void BattleTest::Tap(const TankBlock* cell) {
    driver.Tap(ScreenOf(cell));
    Play();
}

TankUpgradeButton* BattleTest::UpgradeButtonOf(int tableIndex) {
    for (TankUpgradeButton* button : Hud().tankReinforceButton()) {
        // A button may have no tank info yet, so that is tested before the index is compared.
        if (button->tankInfo() && button->tankInfo()->tableIndex == tableIndex) {
            return button;
        }
    }
    return nullptr;
}

std::vector<EnemyTank*> BattleTest::LivingEnemies() {
    std::vector<EnemyTank*> living;
    engine::Transform* parents = Enemies().trans_EnemyParents();
    for (std::size_t i = 0; i < parents->ChildCount(); ++i) {
        auto* enemy = parents->GetChild(i)->GetObject().GetComponent<EnemyTank>();
        // Children without an EnemyTank, inactive ones and dead ones are passed over. The result
        // is a snapshot, so killing enemies while looping over it does not disturb the loop.
        if (enemy != nullptr && enemy->GetObject().ActiveInHierarchy() && !enemy->isDead()) {
            living.push_back(enemy);
        }
    }
    return living;
}

void BattleTest::Kill(EnemyTank& enemy) {
    // Built at the first kill and kept for the rest of the process, so its address stays valid
    // after Attacked returns. The data table must be loaded by then, because the row found for
    // kind 0 is dereferenced.
    static TankInfo shooter(*TableController::instance->dataTable->dic_TankBaseData.find(0), 999);
    // The cast drops any fraction and the added one makes up for it: 12.7 HP gives 13 damage,
    // enough to kill.
    enemy.Attacked(static_cast<int>(enemy.CurrentHP()) + 1, &shooter, false);
}

void BattleTest::KillOne() {
    ASSERT_GE(RunUntil([] { return !LivingEnemies().empty(); }), 0) << "no enemy came";
    Kill(*LivingEnemies().front());
}

void BattleTest::SetClock(float seconds) {
    Game().elapsedTime = seconds;
}

void BattleTest::KillAllBut(int spare) {
    const int total = Enemies().totalEnemiesCount;
    const auto killSome = [total, spare] {
        for (EnemyTank* enemy : LivingEnemies()) {
            // The count is read again before each kill, so the loop stops partway through a crowd:
            // with 20 enemies and 2 to spare, no more are killed after the 18th.
            if (Enemies().enemyDestroyCount() < total - spare) {
                Kill(*enemy);
            }
        }
    };
    // Running sum of the wave sizes, compared with the number of enemies created so far: waves of
    // 5 and 8 wait for 5, then for 13.
    int scheduled = 0;
    for (const auto& [second, wave] : Enemies().dic_StageMonsterData) {
        if (wave.EnemyArray.empty()) {
            continue;
        }
        scheduled += static_cast<int>(wave.EnemyArray.size());
        const float justBefore = static_cast<float>(second) - 0.05f;
        // The clock only jumps forward. A wave at second 30 moves a clock at 12 to 29.95, but one
        // already at 31 is left alone.
        if (Game().elapsedTime < justBefore) {
            SetClock(justBefore);
        }
        ASSERT_GE(RunUntil([&] {
                      killSome();
                      return Enemies().enemyCreaetCount() >= scheduled;
                  }),
                  0)
            << "the wave of second " << second << " did not come";
    }
    // The last wave may be fully created and still alive, so the killing goes on until the count
    // is reached.
    ASSERT_GE(RunUntil([&] {
                  killSome();
                  return Enemies().enemyDestroyCount() >= total - spare;
              }),
              0);
}

}  // namespace battle_test
