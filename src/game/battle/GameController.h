// The battle controller: finds the battle's collaborators, runs the battle's state machine and
// play clock, prices purchases and reinforcements, and rates and pays out a won battle.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Weak.h"
#include "game/data/BaseController.h"

namespace engine {
class AnimationPlayer;
class Transform;
}  // namespace engine

class MyTankController;
class UIController;
class EnemyController;
class DamageTextController;
class Popup_Pause;
class MyTank;
class EnemyTank;

// Design. One battle runs as a chain of frame tasks owned by this component: ResetGame waits
// for each collaborator's reset in turn (the HUD's purchases are refused meanwhile, even though
// a retry leaves the old state in place until then) and enters E_READY; CoReadyGame runs the HUD
// countdown and enters E_PLAY; CoStartGame starts the play clock GameTimer, which steps once per
// frame, starts one enemy wave per whole second and ends the battle at 90 s. The last kill ends it
// earlier through CoGameEnd. The working balance `tempGameBalance` changes only through the
// HUD; the saved wallet changes only in the victory payout.
class GameController : public BaseController {
  public:
    enum class E_GAMESTATE : std::int32_t {
        E_INIT = 0,
        E_READY = 1,
        E_PLAY = 2,
        E_CONTINUE = 3,
        E_PAUSE = 4,
        E_BOSS = 5,
        E_SUC = 6,
        E_FAIL = 7,
    };

    /// The controller of the current battle scene; nullptr outside a battle.
    static inline GameController* instance = nullptr;
    /// When set, the battle seeds the engine's generator with this value instead of the
    /// wall clock's millisecond (reproducible runs: the bot, tests).
    static inline std::optional<std::uint64_t> fixedSeed;

    std::int64_t tempGameBalance = 0;
    bool bPause = false;
    float elapsedTime = 0;
    float endTime = 0;

    [[nodiscard]] E_GAMESTATE gameState() const { return _gameState; }
    /// The way points of the enemy path, in child order of "EnemyWay" (a child whose name
    /// lacks "Way" leaves its slot empty).
    [[nodiscard]] const std::vector<engine::Transform*>& trans_WayPoint() const {
        return _trans_WayPoint;
    }
    /// Where enemies enter the path ("WayStart").
    [[nodiscard]] engine::Transform* tras_WayStart() const { return _tras_WayStart; }
    /// Reinforcement level per tank table index of the deck.
    [[nodiscard]] engine::OrderedMap<std::int32_t, std::int32_t>& reinforceValue() {
        return _reinforceValue;
    }
    /// The reinforcement level of a kind, 0 when it has none.
    [[nodiscard]] std::int32_t GetTankReinforceValue(int tankindex) const;
    /// The price of the next random tank: 0 for the first seven, then 10000, 20000, ...
    [[nodiscard]] std::int64_t nextTankFee() const;

    /// The collaborators found by InitCache (nullptr before).
    [[nodiscard]] MyTankController* tankController() const { return _tankController; }
    [[nodiscard]] UIController* uiController() const { return _uiController; }
    [[nodiscard]] EnemyController* enemyController() const { return _enemyController; }
    /// Random tanks bought in this battle, free ones included.
    [[nodiscard]] std::int32_t createRandomTank() const { return _createRandomTank; }
    /// Gold paid for random tanks and for reinforcements in this battle.
    [[nodiscard]] std::int64_t createTankCount() const { return _createTankCount; }
    [[nodiscard]] std::int64_t usedReinforce() const { return _usedReinforce; }
    /// The five result values of the last victory (kills, refund, tanks, reinforcements,
    /// total), and its stars; empty before a victory.
    [[nodiscard]] const std::vector<std::int64_t>& lastResultValues() const {
        return _lastResultValues;
    }
    [[nodiscard]] int lastStar() const { return _lastStar; }

    void Init() override;
    void InitCache() override;

    /// Enters a state; E_CONTINUE resumes a paused battle.
    void ChangeState(E_GAMESTATE newState);
    /// Resets the battle in place and runs the ready countdown again.
    void OnEvent_Retry();

    /// The star rating of a finish at `endTime` seconds (whole seconds compared).
    [[nodiscard]] static int StarsForTime(float finishTime);

    // Handlers of the collaborators' events (public so the owner of each event can be bound).
    void OnEvent_TankSelected(MyTank* tank);
    void OnEvent_RecycleTank(MyTank* tank);
    void OnEvent_ReinforceTank(int index);
    void OnEvent_RankdomTank();
    void OnEvent_EnemyDied(EnemyTank* enemy);
    void OnEvent_OnEventGameEnd(bool bWin);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void SetState(E_GAMESTATE newState);
    void Victory();
    void Defeat();
    void ClosePausePopup();

    engine::FrameTask ResetGame();
    engine::FrameTask CoReadyGame();
    engine::FrameTask CoStartGame();
    engine::FrameTask GameTimer();
    engine::FrameTask CoGameEnd(bool bWin);
    engine::FrameTask BackKey();

    E_GAMESTATE _gameState = E_GAMESTATE::E_INIT;
    // From the start of a reset (the first one, or a retry's) until the attempt is ready: the
    // HUD's buy, refund and reinforce buttons do nothing meanwhile.
    bool _resetting = false;
    MyTankController* _tankController = nullptr;
    UIController* _uiController = nullptr;
    EnemyController* _enemyController = nullptr;
    DamageTextController* _damageTextController = nullptr;
    engine::Weak<Popup_Pause> _popup_pause;
    std::int32_t _createRandomTank = 0;
    std::int64_t _createTankCount = 0;
    engine::TaskHandle _coPlayTime;
    std::vector<engine::AnimationPlayer*> _bgArray;
    std::vector<engine::Transform*> _trans_WayPoint;
    engine::Transform* _tras_WayStart = nullptr;
    std::int64_t _usedReinforce = 0;
    engine::OrderedMap<std::int32_t, std::int32_t> _reinforceValue;
    engine::TaskHandle _coStartGame;
    engine::TaskHandle _coReadyGame;
    // The last whole second whose wave the clock started; kept across a pause so that no
    // second's wave starts twice.
    int _lastSecond = -1;
    std::vector<std::int64_t> _lastResultValues;
    int _lastStar = 0;
    int _lastGainedExp = 0;
};
