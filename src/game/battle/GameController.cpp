// The battle controller: state machine, play clock, prices, stars and payout.
#include "game/battle/GameController.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/app/MainController.h"
#include "game/battle/BattlePreload.h"
#include "game/battle/BattleReport.h"
#include "game/battle/DamageTextController.h"
#include "game/battle/EnemyController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/Popup_Pause.h"
#include "game/battle/UIController.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"
#include "game/data/ConstValue.h"
#include "game/data/TableController.h"
#include "game/player/SaveData.h"
#include "game/player/UserInfo.h"
#include "game/screens/Popup_Result.h"
#include "game/screens/Popup_Result_Fail.h"
#include "game/ui/PopupController.h"
#include "game/ui/Utils.h"

// Runs one battle from scene start to payout. Awake seeds the random generator and calls Init,
// which finds the collaborators, binds their events and starts two tasks: the reset that leads
// into play, and the back-key loop. From there SetState drives each phase, starting the task that
// later requests the next state, while GameTimer advances only in E_PLAY with bPause clear.
// Purchases and reinforcements are charged through the HUD and tallied in _createTankCount and
// _usedReinforce, which Victory turns into the saved result. A retry stops the running tasks and
// goes through ResetGame again, so per-attempt state has to be cleared there.
MB_REGISTER_COMPONENT(GameController);

namespace {

using E_GAMESTATE = GameController::E_GAMESTATE;

engine::Transform* ChildByPath(engine::Transform* root, const std::vector<std::string>& path) {
    return CustomUtils::Utils::GetChildByPath(root, path);
}

}  // namespace

// The seed is set before Init so that every draw made during set-up already follows it. Without
// fixedSeed the clock's milliseconds are reduced modulo 1000, which gives a seed from 0 to 999.
// The instance is published before Init as well, so that collaborators called from there can find
// this controller.
void GameController::Awake() {
    const std::uint64_t seed =
        fixedSeed ? *fixedSeed
                  : static_cast<std::uint64_t>(
                        (engine::Clock::Now() / engine::Clock::TicksPerMillisecond) % 1000);
    engine::Random::Global().Seed(seed);
    instance = this;
    _gameState = E_GAMESTATE::E_INIT;
    Init();
}

void GameController::OnDestroy() {
    // Clears the pointer only if it still names this object; a controller that registered itself
    // in the meantime keeps its place.
    if (instance == this) {
        instance = nullptr;
    }
}

// Looks up each collaborator by canvas and child path. A failed lookup leaves the pointer null
// instead of stopping here, and Init decides afterwards whether the battle can start.
void GameController::InitCache() {
    engine::Transform* mainCanvas = CustomUtils::Utils::GetTankCanvasTrans();
    if (engine::Transform* area = ChildByPath(mainCanvas, {"TankArea"})) {
        _tankController = area->GetObject().GetComponent<MyTankController>();
    }
    if (engine::Canvas* uiCanvas =
            CustomUtils::Utils::GetCanvas(ConstValue::SORTLAYER_ORDER::UICanvas)) {
        if (engine::Transform* panel = ChildByPath(&uiCanvas->GetTransform(), {"UIPanel"})) {
            // Unlike the other collaborators, the HUD controller is added to its panel here rather
            // than fetched, so a second call of InitCache would add another one.
            _uiController = panel->GetObject().AddComponent<UIController>();
        }
    }
    if (engine::Transform* enemies = ChildByPath(mainCanvas, {"EnemyController"})) {
        _enemyController = enemies->GetObject().GetComponent<EnemyController>();
    }
    if (_uiController != nullptr) {
        _uiController->Del_RandomTank.Bind(*this, [this] { OnEvent_RankdomTank(); });
    }
    if (engine::Canvas* damage =
            CustomUtils::Utils::GetCanvas(ConstValue::SORTLAYER_ORDER::DamageTextCanvas)) {
        _damageTextController = damage->GetComponent<DamageTextController>();
    }
    if (engine::Canvas* popups =
            CustomUtils::Utils::GetCanvas(ConstValue::SORTLAYER_ORDER::PopupCanvas)) {
        if (engine::SceneObject* camera = engine::SceneObject::Find("Main Camera")) {
            popups->SetWorldCamera(camera->GetComponent<engine::Camera>());
        }
    }
    _trans_WayPoint.clear();
    if (engine::Transform* way = ChildByPath(mainCanvas, {"EnemyWay"})) {
        // The list is sized to the child count first and filled by index, so a way point keeps its
        // child number even when a sibling is left out. With the children "Way0", "Deco", "Way1"
        // the slots are Way0, nullptr, Way1, and readers have to expect the null.
        _trans_WayPoint.assign(way->ChildCount(), nullptr);
        for (std::size_t i = 0; i < way->ChildCount(); ++i) {
            engine::Transform* child = way->GetChild(i);
            if (child->GetObject().Name().find("Way") != std::string::npos) {
                _trans_WayPoint[i] = child;
            }
        }
    }
    _tras_WayStart = ChildByPath(mainCanvas, {"WayStart"});
}

// Requires MainController::instance with a current stage, since both are dereferenced for the
// enemy set-up and the preload.
void GameController::Init() {
    InitCache();
    InitLocalize();
    // Returning here leaves the state at E_INIT with no task started, so neither the clock nor the
    // back key runs. The code after it relies on these four pointers being non-null and does not
    // test them again.
    if (_tankController == nullptr || _uiController == nullptr || _enemyController == nullptr ||
        _damageTextController == nullptr) {
        engine::Log::Error("GameController: the battle scene lacks a collaborator of " +
                           GetObject().Path() + "; the battle does not start");
        return;
    }
    _tankController->Init();
    _tankController->Del_TankSelected.Bind(*this,
                                           [this](MyTank* tank) { OnEvent_TankSelected(tank); });
    _tankController->Del_TankMerge.Bind(*this,
                                        [this](int index) { _uiController->RemoveTank(index); });
    _uiController->Init();
    _uiController->Del_RecycleTank.Bind(*this, [this](MyTank* tank) { OnEvent_RecycleTank(tank); });
    _uiController->Del_Reinforce.Bind(*this, [this](int index) { OnEvent_ReinforceTank(index); });
    _damageTextController->Init();
    _enemyController->Init();
    _enemyController->SetStageInfo(*MainController::instance->curStage);
    BattlePreload::Load(MainController::instance->curStage->chapter);
    _enemyController->Del_EnemyDied.Bind(*this,
                                         [this](EnemyTank* enemy) { OnEvent_EnemyDied(enemy); });
    _enemyController->Del_GameEnd.Bind(*this, [this](bool bWin) { OnEvent_OnEventGameEnd(bWin); });
    // Started last, after all the events are bound, because the reset leads on to the countdown
    // and the first wave.
    StartTask("ResetGame", ResetGame());
    StartTask("BackKey", BackKey());
}

std::int32_t GameController::GetTankReinforceValue(int tankindex) const {
    const std::int32_t* level = _reinforceValue.find(tankindex);
    return level != nullptr ? *level : 0;
}

// The price follows from the number of random tanks already created, so it has to be read before
// that count is raised. With seven free tanks, a count of 6 gives 0, 7 gives (7 + 1 - 7) * 10000 =
// 10000 and 8 gives 20000.
std::int64_t GameController::nextTankFee() const {
    if (_createRandomTank < ConstValue::FREE_TANKCOUNT) {
        return 0;
    }
    const std::int32_t fee = (_createRandomTank + 1 - ConstValue::FREE_TANKCOUNT) * 10000;
    return fee;
}

int GameController::StarsForTime(float finishTime) {
    // The fraction is cut off before comparing, so a finish 0.9 seconds past a limit still earns
    // that limit's rating.
    const auto t = static_cast<std::int64_t>(finishTime);
    if (t <= static_cast<std::int64_t>(ConstValue::PLAYTIME_STEP_2)) {
        return 3;
    }
    if (t <= static_cast<std::int64_t>(ConstValue::PLAYTIME_STEP_3)) {
        return 2;
    }
    if (t <= static_cast<std::int64_t>(ConstValue::PLAYTIME)) {
        return 1;
    }
    return 0;
}

// Clears the attempt's counters, rebuilds the background and deck levels, then waits for the four
// collaborators one after another. The same task serves the first start and a retry, so it may not
// assume that any field still has its initial value.
engine::FrameTask GameController::ResetGame() {
    // Until the new attempt is ready, the HUD's buttons would buy into (or spend from) the
    // attempt being cleared; what they did would survive the reset.
    _resetting = true;
    _createRandomTank = 0;
    elapsedTime = 0;
    _usedReinforce = 0;
    _createTankCount = 0;
    // The battle spends from a copy of the saved gold; dropping an attempt therefore costs
    // nothing, as the next reset copies the saved amount again.
    tempGameBalance = SaveData::baseData->curGold;
    _reinforceValue.clear();
    bPause = false;
    // -1 differs from second 0, so the first step of the clock starts the wave of second 0.
    _lastSecond = -1;
    BattleReport::Current().Reset();

    _bgArray.clear();
    if (engine::Canvas* bg = CustomUtils::Utils::GetCanvas(ConstValue::SORTLAYER_ORDER::BgCanvas)) {
        engine::Transform& bgTrans = bg->GetTransform();
        const std::size_t n = bgTrans.ChildCount();
        const int chapter = MainController::instance->curStage->chapter;
        for (std::size_t k = 0; k < n; ++k) {
            // Children are taken from last to first: with three pictures, k = 0 is child 2 and
            // gets the sprite ending in _1, while k = 2 is child 0 and gets _3. Only k = 0 starts
            // visible.
            engine::SceneObject& picture = bgTrans.GetChild(n - 1 - k)->GetObject();
            // A picture without a player is stored as nullptr to keep the index equal to the stage
            // of the background; GameTimer tests each entry before use.
            _bgArray.push_back(picture.GetComponent<engine::AnimationPlayer>());
            if (auto* image = picture.GetComponent<engine::Image>()) {
                image->SetColor(engine::Color::White());
                image->SetSprite(engine::Resources::Instance().LoadSprite(
                    engine::Format("Bg/stage{0}_{1}", chapter, static_cast<int>(k) + 1)));
            }
            picture.SetActive(k == 0);
        }
    }

    const int deck = MainController::instance->selectedDeck;
    const InvenData& inven = *SaveData::invenData;
    for (int slot = 0; slot < ConstValue::GAMESTART_DECK_LIMIT; ++slot) {
        const int index = inven.GetTableIndexOfDeck(deck, slot);
        // A negative index marks a slot without a tank. Two slots holding the same kind share one
        // entry, so reinforcement levels belong to the kind and not to the slot.
        if (index >= 0) {
            _reinforceValue.insert_or_assign(index, 0);
        }
    }
    _uiController->RefreshTopUI();

    co_await _uiController->StartTask("ResetGame", _uiController->ResetGame());
    co_await _enemyController->StartTask("ResetGame", _enemyController->ResetGame());
    co_await _damageTextController->StartTask("ResetGame", _damageTextController->ResetGame());
    co_await _tankController->StartTask("ResetGame", _tankController->ResetGame());

    // The buttons are released only after the last collaborator is ready, and before E_READY
    // starts the countdown.
    _resetting = false;
    SetState(E_GAMESTATE::E_READY);
    // A retry from the pause popup arrives with the time scale at 0, and one during the end of a
    // battle with 0.6; both return to normal speed here.
    engine::Time::SetScale(1);
}

void GameController::OnEvent_Retry() {
    // A retry can come while the end of a battle is still pending (a pause during the slow
    // motion after the last kill): that end must not reach the new attempt.
    StopTask("CoGameEnd");
    StopTask("ResetGame");
    // The old clock has to stop before the reset zeroes elapsedTime, or it would go on counting
    // and starting waves in the attempt being cleared. The back-key task is left running, since
    // only Init starts it.
    _coPlayTime.Stop();
    _coStartGame.Stop();
    _coReadyGame.Stop();
    StartTask("ResetGame", ResetGame());
}

void GameController::ChangeState(E_GAMESTATE newState) {
    SetState(newState);
}

void GameController::ClosePausePopup() {
    // The popup is held weakly, so one that has already been destroyed is simply skipped.
    if (Popup_Pause* popup = _popup_pause.Get()) {
        popup->ClosePopup(false);
    }
}

// Stores the state before acting on it, because the tasks started below read _gameState: GameTimer
// ends at once if it does not find E_PLAY.
void GameController::SetState(E_GAMESTATE newState) {
    _gameState = newState;
    switch (newState) {
        case E_GAMESTATE::E_INIT:
        case E_GAMESTATE::E_BOSS:
            break;
        case E_GAMESTATE::E_READY:
            _coReadyGame.Stop();
            _coReadyGame = StartTask("CoReadyGame", CoReadyGame());
            break;
        case E_GAMESTATE::E_PLAY:
            ClosePausePopup();
            _coStartGame.Stop();
            _coStartGame = StartTask("CoStartGame", CoStartGame());
            break;
        case E_GAMESTATE::E_CONTINUE:
            // E_CONTINUE is a request rather than a lasting state: it turns into E_PLAY before the
            // clock restarts. Unlike entering E_PLAY directly, it does not call StartGame on the
            // collaborators, so enemies and elapsed time carry on.
            _gameState = E_GAMESTATE::E_PLAY;
            ClosePausePopup();
            // The clock leaves its loop when it sees E_PAUSE, so resuming needs a new one.
            // Stopping the old handle first covers a resume before that happened; two clocks
            // together would add each frame's time twice.
            _coPlayTime.Stop();
            _coPlayTime = StartTask("GameTimer", GameTimer());
            engine::Time::SetScale(1);
            break;
        case E_GAMESTATE::E_PAUSE:
            if (PopupController::instance != nullptr) {
                Popup_Pause* popup =
                    PopupController::instance->GetPopup<Popup_Pause>(E_POPUP::Pause);
                _popup_pause = engine::MakeWeak(popup);
                if (popup != nullptr) {
                    popup->OpenPopup();
                }
            }
            // Time is halted even if no popup could be shown; the back key then still leads to
            // E_CONTINUE.
            engine::Time::SetScale(0);
            break;
        case E_GAMESTATE::E_SUC:
            Victory();
            break;
        case E_GAMESTATE::E_FAIL:
            Defeat();
            break;
    }
}

engine::FrameTask GameController::CoReadyGame() {
    co_await _uiController->StartTask("ReadyGame", _uiController->ReadyGame());
    SetState(E_GAMESTATE::E_PLAY);
}

engine::FrameTask GameController::CoStartGame() {
    engine::Time::SetScale(1);
    bPause = false;
    _enemyController->StartGame();
    _uiController->StartGame();
    _coPlayTime.Stop();
    _coPlayTime = StartTask("GameTimer", GameTimer());
    co_await engine::WaitSeconds(1);
}

// Each pass adds one frame's time and starts a wave when the whole second changes. bPause is
// tested before the state, so a clock held by bPause idles and can go on later, whereas a state
// other than E_PLAY ends the task for good.
engine::FrameTask GameController::GameTimer() {
    for (;;) {
        if (bPause) {
            co_await engine::NextFrame();
            continue;
        }
        if (_gameState != E_GAMESTATE::E_PLAY) {
            co_return;
        }
        // The extra 1 keeps the displayed value above 1 until time runs out: with 90 seconds of
        // play, 89.5 elapsed passes 1.5. The 0 is set separately at the limit.
        _uiController->SetTimer(ConstValue::PLAYTIME - elapsedTime + 1);
        elapsedTime += engine::Time::Delta();
        if (elapsedTime >= ConstValue::PLAYTIME) {
            _uiController->SetTimer(0);
            SetState(E_GAMESTATE::E_FAIL);
            co_return;
        }
        const int s = static_cast<int>(elapsedTime);
        // Several frames fall within one second; this test lets only the first of them start the
        // wave and the background change.
        if (s != _lastSecond) {
            _lastSecond = s;
            _enemyController->StartTask("CreateEnemyTank", _enemyController->CreateEnemyTank(s));
            // The background changes at the same limits that StarsForTime uses. The outgoing
            // picture plays its cross animation while the next one is activated and plays the
            // matching one.
            if (s == static_cast<int>(ConstValue::PLAYTIME_STEP_2) && _bgArray.size() >= 2) {
                if (_bgArray[0] != nullptr) {
                    _bgArray[0]->Play("bgCross");
                }
                if (_bgArray[1] != nullptr) {
                    _bgArray[1]->GetObject().SetActive(true);
                    _bgArray[1]->Play("bgCross2");
                }
            } else if (s == static_cast<int>(ConstValue::PLAYTIME_STEP_3) && _bgArray.size() >= 3) {
                if (_bgArray[1] != nullptr) {
                    _bgArray[1]->Play("bgCross");
                }
                if (_bgArray[2] != nullptr) {
                    _bgArray[2]->GetObject().SetActive(true);
                    _bgArray[2]->Play("bgCross2");
                }
            }
        }
        co_await engine::NextFrame();
    }
}

void GameController::OnEvent_RankdomTank() {
    if (_resetting) {
        return;
    }
    if (_createRandomTank >= ConstValue::FREE_TANKCOUNT && tempGameBalance < nextTankFee()) {
        return;
    }
    // The draw comes before the check for a free block, so a press refused by a full board still
    // uses up a random number and shifts later draws in a run with a fixed seed. A press refused
    // for lack of gold does not.
    const int slot = engine::Random::Global().Range(0, static_cast<int>(_reinforceValue.size()));
    const int index =
        SaveData::invenData->GetTableIndexOfDeck(MainController::instance->selectedDeck, slot);
    if (index < 0) {
        return;
    }
    if (!_tankController->HasEmptyBlock()) {
        return;
    }
    // Nothing has been charged up to here, so each refusal above leaves balance and counters
    // untouched. The fee is taken once, before _createRandomTank grows and raises the price.
    const std::int64_t fee = nextTankFee();
    if (_createRandomTank >= ConstValue::FREE_TANKCOUNT) {
        _uiController->SubBalance(fee);
        _createTankCount += fee;
    }
    _tankController->CreateMyTank(index);
    _uiController->CreateTank(index);
    // Free tanks count too, which is how the free allowance runs out; only paid ones add to
    // _createTankCount, which holds gold despite its name.
    _createRandomTank += 1;
}

void GameController::OnEvent_TankSelected(MyTank* tank) {
    _tankController->RemoveSelectImage();
    _uiController->TankSelected(tank);
}

void GameController::OnEvent_RecycleTank(MyTank* tank) {
    if (_resetting || tank == nullptr) {
        return;
    }
    if (tank->tankinfo() == nullptr) {
        return;
    }
    // The kind is read before the tank is removed, because the HUD needs it afterwards and the
    // tank should not be touched again. The refund is a flat amount, whatever the tank cost.
    const int index = tank->tankinfo()->tankBaseData.tankindex;
    _tankController->RemoveMyTank(tank);
    _uiController->RemoveTank(index);
    _uiController->AddBalance(ConstValue::REFUND_AMOUNT);
}

void GameController::OnEvent_ReinforceTank(int index) {
    if (_resetting) {
        return;
    }
    std::int32_t* level = _reinforceValue.find(index);
    if (level == nullptr) {
        engine::Log::Warning("GameController: tank kind " + std::to_string(index) +
                             " is not in the deck; no reinforcement");
        return;
    }
    const std::int32_t L = *level;
    // The current level is also the index of the next fee: level 0 pays ReinforceFee[0] and
    // becomes level 1. A kind whose level equals the table's size is at its maximum.
    if (L >= static_cast<std::int32_t>(ConstValue::ReinforceFee.size())) {
        return;
    }
    const std::int64_t fee = ConstValue::ReinforceFee[static_cast<std::size_t>(L)];
    _usedReinforce += fee;
    _uiController->SubBalance(fee);
    *level = L + 1;
    // Called after the new level is stored, so tanks that ask GetTankReinforceValue get the raised
    // value.
    MyTankController::instance->OnEventTankReinforce(index);
}

void GameController::OnEvent_EnemyDied(EnemyTank* enemy) {
    _uiController->AddBalance(ConstValue::MONSTER_KILL_GOLD);
    _tankController->EnemyTankDead(enemy);
}

// Freezes the finish time that decides the stars and holds the clock with bPause, so the time
// limit cannot turn the battle into a defeat while CoGameEnd waits. The state remains E_PLAY
// during that wait.
void GameController::OnEvent_OnEventGameEnd(bool bWin) {
    endTime = elapsedTime;
    bPause = true;
    StartTask("CoGameEnd", CoGameEnd(bWin));
}

engine::FrameTask GameController::CoGameEnd(bool bWin) {
    engine::Time::SetScale(0.6f);
    co_await engine::WaitSeconds(1);
    SetState(bWin ? E_GAMESTATE::E_SUC : E_GAMESTATE::E_FAIL);
}

// Writes nothing to the save: the gold won or spent in the attempt exists only in the working
// balance.
void GameController::Defeat() {
    bPause = true;
    _uiController->SetWin_Lose(false, 0);
    if (PopupController::instance == nullptr) {
        engine::Log::Error("GameController: no popup controller to show the defeat");
        return;
    }
    if (auto* popup =
            PopupController::instance->GetPopup<Popup_Result_Fail>(E_POPUP::Result_Fail)) {
        popup->OpenPopup();
    }
}

// Rates the finish, saves a better rating, adds experience, books the gold and hands the figures
// to the result popup. The old star count, level and experience are read before they change,
// because the popup needs both sides.
void GameController::Victory() {
    bPause = true;
    const StageData& stage = *MainController::instance->curStage;
    const int S = stage.stageIndex;
    const int star = StarsForTime(endTime);
    UserInfo& userInfo = *MainController::instance->userInfo();
    const int beforeStar = userInfo.GetStageClearCount(S);
    const std::int64_t refund = _tankController->RefundAllMyTank();
    // Only an improvement is stored, so a slower repeat of a stage keeps its earlier rating.
    if (star > beforeStar) {
        userInfo.SaveStageClearInfo(S, star);
    }
    _uiController->SetWin_Lose(true, star);

    BaseData& base = *SaveData::baseData;
    const int beforeLevel = base.userLevel;
    const int beforeExp = base.userExp;
    const DataTable& table = *TableController::instance->dataTable;
    const StageData* row = table.dic_StageData.find(S);
    // A stage without a table row gives no experience but is still won.
    const int E = row != nullptr ? row->stageExp : 0;
    base.AddUserExp(E);

    Popup_Result* popup = PopupController::instance != nullptr
                              ? PopupController::instance->GetPopup<Popup_Result>(E_POPUP::Result)
                              : nullptr;

    std::vector<std::int64_t> values(5);
    values[0] = static_cast<std::int64_t>(_enemyController->enemyDestroyCount()) *
                ConstValue::MONSTER_KILL_GOLD;
    values[1] = refund;
    // Spending enters as negative figures so that the total is a plain sum. Two paid tanks at
    // 10000 and 20000 give -30000 here, and the total may fall below zero when kills and refunds
    // do not cover the costs.
    values[2] = -_createTankCount;
    values[3] = -_usedReinforce;
    values[4] = values[0] + values[1] + values[2] + values[3];
    base.SetGold(values[4]);
    // One experience gain can cross several levels, and each pays its own reward: going from 3 to
    // 5 pays for 4 and 5. Without a level gain the loop does not run, and a missing row ends it.
    for (int L = beforeLevel + 1; L <= base.userLevel; ++L) {
        const LevelData* level = table.dic_LevelData.find(L);
        if (level == nullptr) {
            break;
        }
        base.SetGold(level->levelUpGold);
        base.SetGem(level->levelUpGem);
    }
    _lastResultValues = values;
    _lastStar = star;

    // If the experience total did not move, the result reports 0 instead of the stage's amount.
    _lastGainedExp = base.userExp == beforeExp ? 0 : E;
    // Gold, experience and level rewards are already booked at this point; only the rewards that
    // the popup itself pays are lost.
    if (popup == nullptr) {
        engine::Log::Error(
            "GameController: the victory popup could not be shown; the stage "
            "rewards are not paid");
        return;
    }
    // The popup pays the stage rewards it shows.
    popup->ShowResult(star, beforeLevel, beforeExp, _lastGainedExp, values, beforeStar);
    popup->OpenPopup();
}

// The back key is read by a frame task rather than in Update: tasks resume after every
// component update, so the main controller's own back-key handling (which closes the top popup)
// has already run and never closes a pause popup opened in the same frame. Before the first
// reset has finished (E_INIT) the key does nothing either: the reset ends by setting the time
// scale to 1 and starting the countdown, which would run under an open pause popup.
engine::FrameTask GameController::BackKey() {
    for (;;) {
        if (engine::Input::BackKeyDown()) {
            switch (_gameState) {
                case E_GAMESTATE::E_INIT:
                case E_GAMESTATE::E_READY:
                case E_GAMESTATE::E_SUC:
                case E_GAMESTATE::E_FAIL:
                    break;
                case E_GAMESTATE::E_PAUSE:
                    // Pressing the key again during a pause resumes the battle, the counterpart of
                    // the default case, which opens the pause from E_PLAY.
                    SetState(E_GAMESTATE::E_CONTINUE);
                    break;
                default:
                    SetState(E_GAMESTATE::E_PAUSE);
                    break;
            }
        }
        co_await engine::NextFrame();
    }
}
