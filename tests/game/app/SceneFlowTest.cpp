// The headless game from its start: the intro start-up, the enter button's move to the world,
// the world's loading sequence, music per scene and chapter, and the picture settings carried
// from camera to camera.
#include <gtest/gtest.h>

#include <optional>

#include "AppTest.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Camera.h"
#include "engine/platform/DisplayRequests.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "game/app/LeaderboardController.h"
#include "game/app/MainController.h"
#include "game/data/TableController.h"
#include "game/player/SaveData.h"
#include "game/ui/PopupController.h"

namespace {

using engine::SceneObject;

// Adds lookups by object name and a way into battle to the app fixture. The tests share one route:
// Boot opens the intro, Enter goes on to the world, and ToBattle picks a stage and moves to
// MainScene. The helpers that read the tables or controllers need Boot first, because they
// dereference the static instances without a check.
class SceneFlowTest : public app_test::AppTest {
  protected:
    // Looked up afresh on each call because every scene moved to brings its own camera. The result
    // is null when the object or its camera component is absent.
    [[nodiscard]] static engine::Camera* MainCamera() {
        SceneObject* object = SceneObject::Find("Main Camera");
        return object != nullptr ? object->GetComponent<engine::Camera>() : nullptr;
    }
    [[nodiscard]] static bool Active(const char* name) {
        return SceneObject::Find(name) != nullptr;
    }
    /// The first stage of `chapter` in the stage table.
    [[nodiscard]] static std::optional<StageData> StageOfChapter(int chapter) {
        // Takes the first match in the table's own iteration order and returns a copy, so a test
        // may change the stage without touching the table.
        for (const auto& [index, stage] : TableController::instance->dataTable->dic_StageData) {
            if (stage.chapter == chapter) {
                return stage;
            }
        }
        return std::nullopt;
    }
    /// Moves to the battle of a stage of `chapter` and runs until it has opened.
    void ToBattle(int chapter) {
        // The stage has to be set before the move, since a move to MainScene without a known stage
        // is refused. A failed ASSERT in this helper leaves only the helper; the calling test
        // carries on.
        MainController::instance->curStage = StageOfChapter(chapter);
        ASSERT_TRUE(MainController::instance->curStage.has_value()) << "chapter " << chapter;
        Scenes().MoveScene(ConstValue::SCENENAME::MainScene);
        ASSERT_GE(RunUntil([this] { return SceneOpen("MainScene"); }), 0);
    }
    /// Runs until the music has started after a move (its start waits 0.5 s).
    void UntilMusic() { Frames(40); }
};

TEST_F(SceneFlowTest, StartUpLoadsTheTablesBeforeTheSavesAndKeepsTheControllers) {
    // Both values are set to the opposite of what the intro should ask for, so the checks after
    // Boot cannot pass on values that were already there.
    engine::DisplayRequests::SetKeepAwake(false);
    engine::DisplayRequests::SetTargetFrameRate(30);
    Boot();
    EXPECT_TRUE(engine::DisplayRequests::KeepAwake()) << "the intro keeps the screen awake";
    EXPECT_EQ(engine::DisplayRequests::TargetFrameRate(), 60);
    ASSERT_NE(TableController::instance, nullptr);
    EXPECT_FALSE(TableController::instance->dataTable->dic_TankBaseData.empty());
    ASSERT_NE(MainController::instance, nullptr);
    EXPECT_NE(MainController::instance->userInfo(), nullptr);
    EXPECT_NE(PopupController::instance, nullptr);
    // A new player's inventory comes from the tank table, so the tables were there first.
    ASSERT_NE(SaveData::invenData, nullptr);
    EXPECT_FALSE(SaveData::invenData->tanklist.empty());
    for (const char* file : {"BaseData.bin", "InvenData.bin", "ShopData.bin"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / file)) << file;
    }
    for (const char* key :
         {"STAGE_CLEAR", "BMG_Volume", "Effect_Mute", "Contrast", "Saturation", "GraphicMode"}) {
        EXPECT_TRUE(prefs.HasKey(key)) << key;
    }
    for (const char* name : {"TableController", "MainController", "PopupCanvas", "SaveData",
                             "SceneController", "SoundController"}) {
        SceneObject* object = SceneObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        // Being in the kept scene is what lets these objects outlive a move that closes the scene
        // they came from.
        EXPECT_EQ(&object->GetScene(), &engine->KeptScene()) << name;
    }
    // The leaderboard reports the player's progress as the user info holds it.
    ASSERT_TRUE(LeaderboardController::clearedStage);
    EXPECT_EQ(LeaderboardController::clearedStage(),
              MainController::instance->userInfo()->clearedStage());
}

TEST_F(SceneFlowTest, TheEnterButtonLoadsTheWorldBehindTheCoverWithItsMusic) {
    Boot();
    // Slowed down before the tap, so the later check for a scale of 1 proves that the move resets
    // it.
    engine::Time::SetScale(0.5f);
    ASSERT_TRUE(driver.TapOn("UICanvas/EnterButton"));
    ASSERT_GE(RunUntil([] { return Scenes().loading->ActiveSelf(); }), 0);
    EXPECT_TRUE(Active("IntroScene")) << "the intro stays until the world is ready";
    Frames(1);
    EXPECT_TRUE(Sound().effect->IsPlaying()) << "the button's click";
    // curScene already names the target while the intro is still open, so it tells where the game
    // is heading and not which scene has opened.
    EXPECT_EQ(Scenes().curScene, ConstValue::SCENENAME::WorldScene);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);

    ASSERT_GE(RunUntil([this] { return SceneOpen("WorldScene"); }), 0);
    Frames(1);
    EXPECT_FALSE(Scenes().loading->ActiveSelf());
    EXPECT_FALSE(Active("IntroScene"));
    EXPECT_NE(SceneObject::Find("SoundController"), nullptr);
    UntilMusic();
    EXPECT_EQ(Sound().bgm->GetClip(), Track("World"));
    EXPECT_TRUE(Sound().bgm->IsPlaying());
}

TEST_F(SceneFlowTest, TheWorldShowsThreeTipsHalfASecondEachThenItsMap) {
    Boot();
    Enter();
    SceneController& scenes = Scenes();
    EXPECT_TRUE(scenes.progressLoading->ActiveSelf());
    EXPECT_EQ(scenes.loadingTip->GetText(), "Loading.");
    EXPECT_FALSE(Active("WorldMapController"));
    // At 60 frames a second a tip lasts 30 frames, so this stops just short of the first change.
    Frames(28);  // 29 frames after opening
    EXPECT_EQ(scenes.loadingTip->GetText(), "Loading.");
    // About 29 of the 90 loading frames have passed, roughly 0.32 of the time, hence a bound a
    // little below a third.
    EXPECT_GT(scenes.loadingBar->Value(), 0.3f);
    Frames(3);
    EXPECT_EQ(scenes.loadingTip->GetText(), "Loading..");
    // A full tip's length, which moves from early in the second tip to the same place in the
    // third.
    Frames(30);
    EXPECT_EQ(scenes.loadingTip->GetText(), "Loading...");
    Frames(27);  // 88 frames: still loading
    EXPECT_FALSE(Active("WorldMapController"));
    EXPECT_TRUE(scenes.progressLoading->ActiveSelf());
    Frames(4);  // 92 frames, past 1.5 s
    EXPECT_TRUE(Active("WorldMapController"));
    EXPECT_FALSE(scenes.progressLoading->ActiveSelf());
    EXPECT_FLOAT_EQ(scenes.loadingBar->Value(), 1.0f);
    EXPECT_EQ(scenes.loadingTip->GetText(), "");
}

TEST_F(SceneFlowTest, ABattlePlaysItsChaptersMusicAndTheWorldItsOwn) {
    Boot();
    Enter();
    // Chapter 2 comes first, then the world, then chapter 1, so each music check needs the clip to
    // have changed since the one before.
    ToBattle(2);
    UntilMusic();
    EXPECT_EQ(Sound().bgm->GetClip(), Track("Phase2"));
    EXPECT_TRUE(Active("GameController")) << "the battle starts at once";
    EXPECT_FALSE(Scenes().progressLoading->ActiveSelf());

    Scenes().MoveScene(ConstValue::SCENENAME::WorldScene);
    ASSERT_GE(RunUntil([this] { return SceneOpen("WorldScene"); }), 0);
    UntilMusic();
    EXPECT_EQ(Sound().bgm->GetClip(), Track("World"));
    ToBattle(1);
    UntilMusic();
    EXPECT_EQ(Sound().bgm->GetClip(), Track("Phase1"));
}

TEST_F(SceneFlowTest, ABattleWithoutAStageOrASecondMoveDuringALoadIsRefused) {
    Boot();
    Enter();
    engine::ScopedLogCapture log;
    Scenes().MoveScene(ConstValue::SCENENAME::MainScene);
    EXPECT_TRUE(log.Contains("no stage is chosen")) << log.Text();
    // A stage is now present, which gets past the first refusal, but its index is not in the
    // table, so the second check is the one that stops the move.
    MainController::instance->curStage = StageData{};
    MainController::instance->curStage->stageIndex = 99999;
    Scenes().MoveScene(ConstValue::SCENENAME::MainScene);
    EXPECT_TRUE(log.Contains("stage 99999 is not in the stage table")) << log.Text();
    // Gives a move that had wrongly begun some frames in which to show itself before the scene is
    // checked.
    Frames(10);
    EXPECT_TRUE(SceneOpen("WorldScene"));
    EXPECT_EQ(Scenes().curScene, ConstValue::SCENENAME::WorldScene);

    MainController::instance->curStage = StageOfChapter(1);
    Scenes().MoveScene(ConstValue::SCENENAME::MainScene);
    // Called in the same frame as the move before it, so that load cannot have finished. The
    // refused call must leave curScene at MainScene.
    Scenes().MoveScene(ConstValue::SCENENAME::WorldScene);
    EXPECT_TRUE(log.Contains("is still loading")) << log.Text();
    EXPECT_EQ(Scenes().curScene, ConstValue::SCENENAME::MainScene);
    ASSERT_GE(RunUntil([this] { return SceneOpen("MainScene"); }), 0);
    // A further second of frames shows that the refused move was dropped and not queued until the
    // battle had opened.
    Frames(60);
    EXPECT_TRUE(SceneOpen("MainScene"));
}

TEST_F(SceneFlowTest, AWorldSceneThatDoesNotLoadLeavesTheIntroAsItWas) {
    // This is well-formed JSON with a number where the root's name belongs, so the load fails on
    // the scene's content and not on its syntax. The override is in place before Boot.
    Override("Scenes/WorldScene.json", R"({"name": "WorldScene", "roots": [{"name": 3}]})");
    Boot();
    engine::ScopedLogCapture log;
    ASSERT_TRUE(driver.TapOn("UICanvas/EnterButton"));
    Frames(10);
    EXPECT_TRUE(log.Contains("scene 'WorldScene' not loaded")) << log.Text();
    EXPECT_TRUE(SceneOpen("IntroScene"));
    EXPECT_FALSE(Scenes().loading->ActiveSelf());
    EXPECT_EQ(Scenes().curScene, ConstValue::SCENENAME::IntroScene);
    // The intro's own music plays on; the world's never started.
    ASSERT_NE(Sound().bgm->GetClip(), nullptr);
    EXPECT_EQ(Sound().bgm->GetClip()->Name(), "Intro");
}

TEST_F(SceneFlowTest, PictureSettingsGradeTheCameraAndFollowItIntoTheNextScene) {
    Boot();
    Enter();
    Frames(1);  // the new camera is graded on the frame after the scene opens
    SceneController& scenes = Scenes();
    engine::Camera* world = MainCamera();
    ASSERT_NE(world, nullptr);
    EXPECT_FLOAT_EQ(world->Contrast(), 0.0f) << "the defaults leave the picture as it is";
    EXPECT_FLOAT_EQ(world->Saturation(), 0.0f);

    // Across these tests a contrast setting of 0, 1 or 2 becomes -40, 0 or 40 on the camera, and a
    // saturation of 0, 0.5 or 1 becomes -100, 0 or 100.
    scenes.ChangeContrast(0);
    scenes.ChangeSaturation(1);
    scenes.ChangeGraphicMode(false);
    EXPECT_FLOAT_EQ(world->Contrast(), -40.0f);
    EXPECT_FLOAT_EQ(world->Saturation(), 100.0f);
    EXPECT_EQ(world->ColorFilter(), (engine::Color{0.9f, 0.9f, 0.9f, 1}));
    // The stored number runs opposite to the flag: base mode is kept as 0 and the other mode as 1.
    // Unlike contrast and saturation, it is stored at once, without a save call.
    EXPECT_EQ(prefs.GetInt("GraphicMode"), 1);
    EXPECT_EQ(prefs.GetFloat("Contrast"), 1.0f) << "kept only by ContrastSave";
    scenes.ContrastSave();
    scenes.SaturationSave();
    EXPECT_EQ(prefs.GetFloat("Contrast"), 0.0f);
    EXPECT_EQ(prefs.GetFloat("Saturation"), 1.0f);

    ToBattle(1);
    Frames(1);
    engine::Camera* battle = MainCamera();
    ASSERT_NE(battle, nullptr);
    // The world's camera may be gone by now, so the old pointer is only compared and not read.
    ASSERT_NE(battle, world);
    EXPECT_FLOAT_EQ(battle->Contrast(), -40.0f);
    EXPECT_FLOAT_EQ(battle->Saturation(), 100.0f);
    EXPECT_EQ(battle->ColorFilter(), (engine::Color{0.9f, 0.9f, 0.9f, 1}));
    // The popup canvas lives on across scenes, so it has to be pointed at the new scene's camera
    // after a move.
    EXPECT_EQ(PopupController::instance->canvas->WorldCamera(), battle);
}

TEST_F(SceneFlowTest, PictureSettingsBeforeAnyCameraIsGradedChangeNothing) {
    Boot();
    SceneController& scenes = Scenes();  // no scene has been moved to: nothing is graded yet
    scenes.ChangeContrast(0);
    scenes.ChangeSaturation(1);
    scenes.ChangeGraphicMode(false);
    // The controller's own fields must stay at their defaults too. If they took the new values
    // while no camera was graded, the next scene would open with them.
    EXPECT_FLOAT_EQ(scenes.contrast, 1.0f);
    EXPECT_FLOAT_EQ(scenes.saturation, 0.5f);
    EXPECT_TRUE(scenes.graphicBaseMode);
    EXPECT_EQ(prefs.GetInt("GraphicMode"), 0);
    EXPECT_FLOAT_EQ(MainCamera()->Contrast(), 0.0f);
}

TEST_F(SceneFlowTest, StoredPictureSettingsApplyToTheFirstSceneMovedTo) {
    // Written before Boot so that start-up finds them. They are the ends of the ranges that the
    // earlier test does not reach: contrast at its highest and saturation at its lowest.
    prefs.SetFloat("Contrast", 2);
    prefs.SetFloat("Saturation", 0);
    prefs.SetInt("GraphicMode", 1);
    Boot();
    Enter();
    Frames(1);
    EXPECT_FLOAT_EQ(MainCamera()->Contrast(), 40.0f);
    EXPECT_FLOAT_EQ(MainCamera()->Saturation(), -100.0f);
    EXPECT_EQ(MainCamera()->ColorFilter(), (engine::Color{0.9f, 0.9f, 0.9f, 1}));
}

}  // namespace
