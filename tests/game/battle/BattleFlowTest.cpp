// The battle's states as the player drives them: the countdown, the back key, pausing and
// resuming (also at double speed), restarting, the play clock's display and backgrounds.
#include <gtest/gtest.h>

#include "BattleTest.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/EnemyController.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/TankUpgradeButton.h"
#include "game/battle/UIController.h"
#include "game/battle/bot/StageStart.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"
#include "game/data/ConstValue.h"
#include "game/player/SaveData.h"
#include "game/ui/PopupController.h"

namespace battle_test {
namespace {

using E_GAMESTATE = GameController::E_GAMESTATE;

// Drives a running battle through taps and the back key and checks three things against each
// other: the controller's state, engine::Time's scale and the open popup. Most tests call
// StartBattle(), which leaves the battle in play, then press something, let Play() run and read
// the results. RunUntil() gives the frames it took, or a negative number when the condition never
// came, so its result is compared with 0. Jumps in battle time go through SetClock(), while waits
// that must show the clock's real speed use Frames() at 60 frames a second.
constexpr const char* kTimeScaleButton =
    "UICanvas/UIPanel/TopUI/SubInfo/GameButtons/Down/btn_TimeScale";
constexpr const char* kShowButton = "UICanvas/UIPanel/TopUI/SubInfo/GameButtons/ShowButton";
constexpr const char* kSpareTime = "UICanvas/UIPanel/TopUI/Stageinfo/SpareTime";

class BattleFlowTest : public BattleTest {
  protected:
    void Back() {
        driver.Back();
        Play();
    }
    /// The pause popup's button `name` ("close", "play", "restart", "home").
    static std::string PauseButton(const std::string& name) {
        // A popup must be open when this is called, since the current one is used unchecked. The
        // path is built from that popup's own object, so the caller makes sure first that it is
        // the pause.
        PopupBase* popup = PopupController::instance->CurPopupOpen();
        return popup->GetObject().Path() + "/Panel/" + name;
    }
    // IsPopupOpen() comes first so that the type is asked only of a popup that exists. Only the
    // current popup counts: a pause lying under another popup is not reported here.
    static bool PauseOpen() {
        return PopupController::instance->IsPopupOpen() &&
               PopupController::instance->CurPopupOpen()->GetPopupType() == E_POPUP::Pause;
    }
    /// Opens the game-button drop-down and waits for its clip.
    void ShowGameButtons() {
        ASSERT_TRUE(driver.TapOn(kShowButton));
        Play();
        // The hold flag stays set while the clip runs and presses on the game buttons are ignored
        // meanwhile, so a test that taps one too early would see no effect.
        ASSERT_GE(RunUntil([] { return !Hud().bShowButtonsHold(); }), 0);
    }
};

// Starts the stage by hand instead of with StartBattle(), because the states before play are the
// subject here.
TEST_F(BattleFlowTest, BeforePlayTheBackKeyIsIgnoredAndTheCountdownRunsTwoAndAHalfSeconds) {
    Boot();
    ASSERT_TRUE(StageStart::Start(1, 0));
    // Before the first reset has finished the back key does nothing either.
    ASSERT_GE(RunUntil([] { return GameController::instance != nullptr; }), 0);
    // The controller exists before its reset is done, and this short state is the one the first
    // back press has to hit.
    ASSERT_EQ(Game().gameState(), E_GAMESTATE::E_INIT);
    driver.Back();
    Frames(1);
    EXPECT_FALSE(PopupController::instance->IsPopupOpen());
    ASSERT_GE(RunUntil([] { return Game().gameState() == E_GAMESTATE::E_READY; }), 0);
    // The pointer is kept so that the same object can be checked again once the countdown is over
    // and the block is switched off.
    engine::SceneObject* block = engine::InputDriver::FindByPath("UICanvas/UIPanel/Block");
    EXPECT_TRUE(block->ActiveSelf());
    EXPECT_EQ(TextAt("UICanvas/UIPanel/Block/bgimage/CountDown/StageText"), "STAGE 1");
    Back();
    EXPECT_EQ(Game().gameState(), E_GAMESTATE::E_READY);
    EXPECT_FALSE(PopupController::instance->IsPopupOpen());

    const int frames = RunUntil([] { return Game().gameState() == E_GAMESTATE::E_PLAY; });
    ASSERT_GE(frames, 0);
    // 2.5 s at 60 frames a second, less the frames the back key took.
    EXPECT_NEAR(frames, 150, 6);
    EXPECT_FALSE(block->ActiveSelf());
}

TEST_F(BattleFlowTest, TheBackKeyPausesAndResumesPlay) {
    StartBattle();
    Back();
    EXPECT_EQ(Game().gameState(), E_GAMESTATE::E_PAUSE);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(PauseOpen());
    const float paused = Game().elapsedTime;
    Frames(30);
    // With the time scale at 0 nothing may be added to the clock, so the two floats are compared
    // exactly.
    EXPECT_EQ(Game().elapsedTime, paused);

    Back();
    EXPECT_EQ(Game().gameState(), E_GAMESTATE::E_PLAY);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_FALSE(PopupController::instance->IsPopupOpen());
    Frames(30);
    // 30 frames at 60 a second are 0.5 s of play, and the tolerance of 0.05 s allows for about
    // three frames.
    EXPECT_NEAR(Game().elapsedTime, paused + 0.5f, 0.05f);
}

TEST_F(BattleFlowTest, ResumingFromThePausePopupAtDoubleSpeedGoesOnAtNormalSpeed) {
    StartBattle();
    ShowGameButtons();
    // Both buttons must resume in the same way. The drop-down is opened once, before the loop, and
    // stays usable for the second pass.
    for (const char* button : {"play", "close"}) {
        SCOPED_TRACE(button);
        // One tap gives double speed only from normal speed, so the second pass also relies on the
        // first resume having put the scale back to 1.
        ASSERT_TRUE(driver.TapOn(kTimeScaleButton));
        Play();
        ASSERT_FLOAT_EQ(engine::Time::Scale(), 2.0f);
        Back();
        ASSERT_TRUE(PauseOpen());
        ASSERT_TRUE(driver.TapOn(PauseButton(button)));
        Play();
        EXPECT_EQ(Game().gameState(), E_GAMESTATE::E_PLAY);
        EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);
        EXPECT_FALSE(PopupController::instance->IsPopupOpen());
        const float resumed = Game().elapsedTime;
        Frames(60);
        // 60 frames add 1 s at normal speed. Had the double speed survived the pause, they would
        // add about 2 s, far outside the tolerance.
        EXPECT_NEAR(Game().elapsedTime, resumed + 1.0f, 0.05f);
    }
}

TEST_F(BattleFlowTest, TheTimeScaleButtonTogglesDoubleSpeed) {
    StartBattle();
    // While the drop-down's clip runs, the game buttons take no press.
    ASSERT_TRUE(driver.TapOn(kShowButton));
    Play();
    // Makes sure that the clip is still running. Otherwise the next tap would not test the hold at
    // all.
    ASSERT_TRUE(Hud().bShowButtonsHold());
    ASSERT_TRUE(driver.TapOn(kTimeScaleButton));
    Play();
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);
    ASSERT_GE(RunUntil([] { return !Hud().bShowButtonsHold(); }), 0);
    EXPECT_TRUE(Hud().bShowButtons());
    ASSERT_TRUE(driver.TapOn(kTimeScaleButton));
    Play();
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 2.0f);
    ASSERT_TRUE(driver.TapOn(kTimeScaleButton));
    Play();
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);
}

TEST_F(BattleFlowTest, RestartingFromThePausePaysFuelOnceAndStartsTheSameStageAfresh) {
    StartBattle();
    // Seven purchases are free and the last two cost 10000 and 20000, so fees, tank counts and
    // balance all have something to reset.
    for (int purchase = 0; purchase < 9; ++purchase) {
        BuyTank();
    }
    KillOne();
    // Read after the stage has taken its own fuel, so the difference checked below is the price of
    // the restart alone.
    const int fuel = SaveData::baseData->curFuel;
    Back();
    ASSERT_TRUE(PauseOpen());
    ASSERT_TRUE(driver.TapOn(PauseButton("restart")));
    Play();
    EXPECT_EQ(SaveData::baseData->curFuel, fuel - ConstValue::FUEL_VALUE_PER_STAGE);
    EXPECT_FALSE(PopupController::instance->IsPopupOpen());
    // The fresh values are checked during the countdown, before play can move the clock or bring
    // enemies.
    ASSERT_GE(RunUntil([] { return Game().gameState() == E_GAMESTATE::E_READY; }), 0);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);

    EXPECT_EQ(Game().createRandomTank(), 0);
    // Holds the sum of the purchase fees, not a number of tanks: the nine purchases had brought it
    // to 30000.
    EXPECT_EQ(Game().createTankCount(), 0);
    EXPECT_EQ(Game().elapsedTime, 0.0f);
    // The working balance starts again from the saved gold, so the first attempt's fees and kill
    // money are gone.
    EXPECT_EQ(Game().tempGameBalance, SaveData::baseData->curGold);
    EXPECT_EQ(Hud().inOutBalance(), 0);
    EXPECT_TRUE(FullCells().empty());
    EXPECT_EQ(Grid().tankUniqIndex(), 0);
    EXPECT_EQ(Enemies().enemyDestroyCount(), 0);
    EXPECT_EQ(Enemies().enemyCreaetCount(), 0);
    EXPECT_TRUE(LivingEnemies().empty());
    for (const TankUpgradeButton* button : Hud().tankReinforceButton()) {
        EXPECT_EQ(button->tankCountValue(), 0);
    }
    EXPECT_EQ(TextAt("UICanvas/UIPanel/BottomUI/RandomButton/feebg/feetext"), "0");

    ASSERT_GE(RunUntil([] { return Game().gameState() == E_GAMESTATE::E_PLAY; }), 0);
    BuyTank();
    ASSERT_EQ(FullCells().size(), 1u);
    // Numbering starts again at 1. A counter carried over from the nine earlier purchases would
    // give a higher number.
    EXPECT_EQ(TankIn(FullCells().front())->tankinfo()->tankUniqIndex, 1);
}

TEST_F(BattleFlowTest, RestartingWithTooLittleFuelKeepsThePause) {
    // The setup step runs before the stage takes its fuel. SetFuel() adds its argument, so the
    // difference leaves exactly one stage's price: from 30 with a price of 5 it adds -25 and
    // leaves 5.
    StartBattle(1, [] {
        ASSERT_TRUE(SaveData::baseData->SetFuel(
            ConstValue::FUEL_VALUE_PER_STAGE - SaveData::baseData->curFuel, false));
    });
    ASSERT_EQ(SaveData::baseData->curFuel, 0);  // the stage took the last five
    Back();
    ASSERT_TRUE(driver.TapOn(PauseButton("restart")));
    Play();
    EXPECT_EQ(Game().gameState(), E_GAMESTATE::E_PAUSE);
    EXPECT_EQ(SaveData::baseData->curFuel, 0);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0.0f);
    // The pause popup is still open under the lack-of-fuel warning.
    bool pauseOpen = false;
    // PauseOpen() looks at the current popup only, so with the warning open as well the whole list
    // has to be searched.
    for (const PopupBase* popup : PopupController::instance->GetOpenPopupList()) {
        pauseOpen = pauseOpen || popup->GetPopupType() == E_POPUP::Pause;
    }
    EXPECT_TRUE(pauseOpen);
}

TEST_F(BattleFlowTest, HomeFromThePauseLeavesForTheWorldWithoutResultOrRefund) {
    StartBattle();
    BuyTank();
    // Gold and fuel are read after the stage has been paid for, so equal values at the end mean
    // that nothing was paid out and no fuel came back.
    const std::int64_t gold = SaveData::baseData->curGold;
    const int fuel = SaveData::baseData->curFuel;
    Back();
    ASSERT_TRUE(driver.TapOn(PauseButton("home")));
    Play();
    EXPECT_FALSE(PopupController::instance->IsPopupOpen());
    ASSERT_GE(RunUntil([this] { return engine->ActiveScene().Name() == "WorldScene"; }), 0);
    // The controller goes with its scene, so from here on the checks may read only the saved data
    // and the engine, not Game().
    EXPECT_EQ(GameController::instance, nullptr);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_EQ(SaveData::baseData->curGold, gold);
    EXPECT_EQ(SaveData::baseData->curFuel, fuel);
}

TEST_F(BattleFlowTest, TheTimerTurnsRedAtNineAndStaysRed) {
    StartBattle();
    auto* timer = engine::InputDriver::FindByPath(kSpareTime)->GetComponent<engine::Text>();
    EXPECT_EQ(timer->GetColor(), engine::Color::White());
    // Leaves 10.5 s on the clock, just before the change, so that the white 10 is seen first and
    // then the red 9.
    SetClock(ConstValue::PLAYTIME - 10.5f);
    ASSERT_GE(RunUntil([] { return TextAt(kSpareTime) == "10"; }), 0);
    EXPECT_EQ(timer->GetColor(), engine::Color::White());
    ASSERT_GE(RunUntil([] { return TextAt(kSpareTime) == "9"; }), 0);
    EXPECT_EQ(timer->GetColor(), (engine::Color{1, 0, 0, 1}));
    // From 9 down to 1 takes about 8 s, or 480 frames, so the limit of 600 leaves some room. The
    // colour is checked at 1 because the battle is lost at 0.
    ASSERT_GE(RunUntil([] { return TextAt(kSpareTime) == "1"; }, 600), 0);
    EXPECT_EQ(timer->GetColor(), (engine::Color{1, 0, 0, 1}));
}

TEST_F(BattleFlowTest, TheBackgroundsCrossAtSeventyAndEightySeconds) {
    StartBattle();
    engine::Transform& bg = engine::InputDriver::FindByPath("BgCanvas")->GetTransform();
    // The lookup below counts back from child 2, so it holds for exactly three children: picture 0
    // is child 2 and picture 2 is child 0.
    ASSERT_EQ(bg.ChildCount(), 3u);
    // The last child is shown first.
    auto picture = [&bg](int k) { return &bg.GetChild(2 - k)->GetObject(); };
    auto clip = [&](int k) { return picture(k)->GetComponent<engine::AnimationPlayer>(); };
    EXPECT_TRUE(picture(0)->ActiveSelf());
    EXPECT_FALSE(picture(1)->ActiveSelf());
    EXPECT_FALSE(picture(2)->ActiveSelf());

    // Set 0.1 s short of the mark so that the battle's own clock passes 70 in ordinary frames,
    // about six of them.
    SetClock(69.9f);
    ASSERT_GE(RunUntil([] { return Game().elapsedTime >= 70.0f; }), 0);
    EXPECT_TRUE(clip(0)->IsPlaying("bgCross"));
    EXPECT_TRUE(picture(1)->ActiveSelf());
    EXPECT_TRUE(clip(1)->IsPlaying("bgCross2"));
    EXPECT_FALSE(picture(2)->ActiveSelf());
    // The first picture fades out over the second, which fades in.
    Frames(120);
    // Two seconds after the crossing both clips have reached their end values.
    EXPECT_FLOAT_EQ(picture(0)->GetComponent<engine::Image>()->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(picture(1)->GetComponent<engine::Image>()->GetColor().a, 1.0f);

    SetClock(79.9f);
    ASSERT_GE(RunUntil([] { return Game().elapsedTime >= 80.0f; }), 0);
    // The second picture now plays the clip that faded the first one out, and the third plays the
    // one that faded the second in.
    EXPECT_TRUE(clip(1)->IsPlaying("bgCross"));
    EXPECT_TRUE(picture(2)->ActiveSelf());
    EXPECT_TRUE(clip(2)->IsPlaying("bgCross2"));
}

}  // namespace
}  // namespace battle_test
