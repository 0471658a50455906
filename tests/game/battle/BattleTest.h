// A fixture that plays real battles headless: the game boots from its intro scene on an empty
// data folder with the game's own tables and assets, a stage is started as the program's
// --stage does, and the test acts through the input driver on the objects the player touches.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/InputDriver.h"
#include "engine/audio/ScopedMixer.h"
#include "engine/core/Clock.h"
#include "engine/core/FakeClock.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/ScopedPrefs.h"
#include "engine/platform/TempFolder.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/GameTest.h"

class GameController;
class UIController;
class MyTankController;
class EnemyController;
class TankBlock;
class MyTank;
class EnemyTank;
class TankUpgradeButton;

namespace battle_test {

inline constexpr const char* kRandomButton = "UICanvas/UIPanel/BottomUI/RandomButton";
inline constexpr const char* kRefundButton = "UICanvas/UIPanel/BottomUI/RefundButton";
inline constexpr const char* kUpgradeGroup = "UICanvas/UIPanel/BottomUI/UpgradeGroup";
inline constexpr const char* kGameButtons = "UICanvas/UIPanel/TopUI/SubInfo/GameButtons";

class BattleTest : public game_test::GameTest {
  protected:
    /// Boots, lets `beforeStart` change the new player's saves, starts stage `stage` and runs
    /// until the battle plays (the countdown is over).
    void StartBattle(int stage = 1, const std::function<void()>& beforeStart = {});

    [[nodiscard]] static GameController& Game();
    [[nodiscard]] static UIController& Hud();
    [[nodiscard]] static MyTankController& Grid();
    [[nodiscard]] static EnemyController& Enemies();

    /// Taps the random-tank button and plays the tap.
    void BuyTank();
    /// The cells holding a tank, column by column.
    [[nodiscard]] static std::vector<TankBlock*> FullCells();
    [[nodiscard]] static MyTank* TankIn(const TankBlock* cell);
    /// Two full cells whose tanks are of the same kind and level; empty when there are none.
    [[nodiscard]] static std::optional<std::pair<TankBlock*, TankBlock*>> EqualPair();
    /// Two full cells whose tanks are of different kinds.
    [[nodiscard]] static std::optional<std::pair<TankBlock*, TankBlock*>> DifferentPair();
    /// Presses on the tank in `from`, drags past the lift distance to `to` and releases there.
    void Drag(const TankBlock* from, const TankBlock* to);
    /// The same drag ending at a screen point.
    void DragTo(const TankBlock* from, engine::Vec2 screen);
    /// Taps a cell's tank (selects it).
    void Tap(const TankBlock* cell);
    [[nodiscard]] static engine::Vec2 ScreenOf(const TankBlock* cell);

    /// The reinforce button of the deck kind `tableIndex`, or nullptr.
    [[nodiscard]] static TankUpgradeButton* UpgradeButtonOf(int tableIndex);
    /// The living enemies on the path.
    [[nodiscard]] static std::vector<EnemyTank*> LivingEnemies();
    /// Kills an enemy as a bullet of tank kind 0 would.
    static void Kill(EnemyTank& enemy);
    /// Runs until at least one enemy walks, then kills the first one.
    void KillOne();
    /// Lets the play clock jump to `seconds` (the clock then carries on from there).
    static void SetClock(float seconds);
    /// Drives the clock to just before each scheduled wave and kills every enemy as it comes,
    /// until all of the stage's enemies but `spare` are dead (the spare ones keep walking).
    void KillAllBut(int spare);
};

}  // namespace battle_test
