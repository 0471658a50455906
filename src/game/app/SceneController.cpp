// Scene changes behind the loading cover, the loading bar, and the picture settings.
#include "game/app/SceneController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/app/MainController.h"
#include "game/app/SoundController.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/PlayerPrefsData.h"
#include "game/ui/PopupController.h"

// Carries out scene changes as a frame task and keeps the picture settings that go with them.
// MoveScene turns down a move it cannot make, picks the music and starts StartLoadScene, which
// shares its load operation through _op so that a later move can see it is still running. Once the
// new scene is active, ApplyPictureSettings points _cg at its camera, and the Change methods work
// through that pointer. The loading bar is a separate task that only Loading starts and stops.
MB_REGISTER_COMPONENT(SceneController, [](engine::ComponentFields<SceneController>& f) {
    f.Add("loading", &SceneController::loading)
        .Add("progressLoading", &SceneController::progressLoading)
        .Add("loadingTip", &SceneController::loadingTip)
        .Add("loadingBar", &SceneController::loadingBar);
});

namespace {

// The music of a battle: chapter c plays Phase c (E_BgmSoundList value c + 1). Empty when no
// stage is chosen or the chosen one is not in the stage table.
std::optional<E_BgmSoundList> BattleMusic() {
    const MainController* main = MainController::instance;
    if (main == nullptr || !main->curStage) {
        engine::Log::Error("SceneController: no stage is chosen; the battle scene is not loaded");
        return std::nullopt;
    }
    // Both the table controller and its table may be absent; either case ends in the same "not in
    // the stage table" error below.
    const DataTable* tables =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    const StageData* stage =
        tables != nullptr ? tables->dic_StageData.find(main->curStage->stageIndex) : nullptr;
    if (stage == nullptr) {
        engine::Log::Error("SceneController: stage " + std::to_string(main->curStage->stageIndex) +
                           " is not in the stage table; the battle scene is not loaded");
        return std::nullopt;
    }
    // Chapter 3, for example, gives value 4. The cast checks no range;
    // SoundController::PlayBgmSound starts nothing for a value beyond its clip list.
    return static_cast<E_BgmSoundList>(stage->chapter + 1);
}

}  // namespace

void SceneController::Awake() {
    GetObject().KeepAcrossSceneChanges();
    // The defaults 1 and 0.5 are the neutral values. No camera is touched here: the settings reach
    // one when StartLoadScene calls ApplyPictureSettings.
    contrast = PlayerPrefsData::GetFloatData(ePlayerPrefsData::Contrast, 1);
    saturation = PlayerPrefsData::GetFloatData(ePlayerPrefsData::Saturation, 0.5f);
    graphicBaseMode = PlayerPrefsData::GetIntData(ePlayerPrefsData::GraphicMode, 0) == 0;
}

void SceneController::MoveScene(ConstValue::SCENENAME scene) {
    if (_op != nullptr && !_op->IsDone()) {
        // A second load would build a scene twice and unload the first one as it starts.
        engine::Log::Warning("SceneController: '" + _op->SceneName() +
                             "' is still loading; the move to '" +
                             std::string(ConstValue::NameOf(scene)) + "' is refused");
        return;
    }
    E_BgmSoundList sound = E_BgmSoundList::None;
    switch (scene) {
        case ConstValue::SCENENAME::MainScene: {
            // The battle music is worked out before any state changes, so a battle without a valid
            // stage leaves curScene, the time scale and the current music as they were.
            const std::optional<E_BgmSoundList> battle = BattleMusic();
            if (!battle) {
                return;
            }
            sound = *battle;
            break;
        }
        case ConstValue::SCENENAME::WorldScene:
            sound = E_BgmSoundList::World;
            break;
        case ConstValue::SCENENAME::IntroScene:
            sound = E_BgmSoundList::Intro;
            break;
    }
    if (ConstValue::NameOf(scene).empty()) {
        engine::Log::Error("SceneController: scene " + std::to_string(static_cast<int>(scene)) +
                           " has no name; nothing is loaded");
        return;
    }
    // Kept before curScene is overwritten, because StartLoadScene puts it back when the load
    // fails.
    _sceneBeforeMove = curScene;
    StartTask("StartLoadScene", StartLoadScene(scene, sound));
    curScene = scene;
    // The music's start delay counts scaled time, so a game left paused at scale 0 would never
    // reach the new track.
    engine::Time::SetScale(1);
}

engine::FrameTask SceneController::StartLoadScene(ConstValue::SCENENAME scene,
                                                  E_BgmSoundList sound) {
    const std::string name(ConstValue::NameOf(scene));
    bool covered = false;
    if (loading != nullptr) {
        // The false holds back activation: the scene is read in the background but does not take
        // over until SetAllowActivation(true) below.
        _op = engine::SceneLoader::LoadAsync(name, false);
        loading->SetActive(true);
        covered = true;
        if (!_op->IsDone()) {
            co_await engine::NextFrame();
        }
    } else {
        co_await engine::NextFrame();
        _op = engine::SceneLoader::LoadAsync(name, false);
    }
    while (!_op->IsDone()) {
        // Activation is still held back here, so the loop acts at 0.9 and does not wait for the
        // load to be done. This branch can run in several frames; each PlayBgmSound call replaces
        // the start still waiting, so the 0.5 s delay counts from the last one. A load that ends
        // before reaching 0.9 leaves the music alone.
        if (_op->Progress() >= 0.9f) {
            SoundController::Instance()->PlayBgmSound(sound, 0.5f);
            _op->SetAllowActivation(true);
        }
        co_await engine::NextFrame();
    }
    // The cover comes off before the failure check, so a failed load does not leave the old scene
    // hidden. `covered` limits this to a cover that this task switched on.
    if (covered && loading != nullptr) {
        loading->SetActive(false);
    }
    if (_op->Failed()) {
        // The loader has said why. The scene we were in stays, and so does its name.
        curScene = _sceneBeforeMove;
        co_return;
    }
    // This has to wait until the load is done, since the camera is looked up by name and must be
    // the new scene's.
    ApplyPictureSettings();
}

void SceneController::ApplyPictureSettings() {
    engine::SceneObject* cameraObject = engine::SceneObject::Find("Main Camera");
    engine::Camera* camera =
        cameraObject != nullptr ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    // Set before the Change calls, which reach the camera only through _cg. Without a camera they
    // would do nothing, and the kept settings wait for the next scene.
    _cg = engine::MakeWeak(camera);
    if (camera != nullptr) {
        ChangeContrast(contrast);
        ChangeSaturation(saturation);
        ChangeGraphicMode(graphicBaseMode);
    }
    // The popup canvas outlives the scenes; its old camera went with the old scene.
    engine::Canvas* popupCanvas =
        PopupController::instance != nullptr ? PopupController::instance->canvas : nullptr;
    // Only a canvas drawn through a camera needs one. A scene without "Main Camera" passes null
    // here.
    if (popupCanvas != nullptr &&
        popupCanvas->RenderMode() == engine::CanvasRenderMode::ScreenSpaceCamera) {
        popupCanvas->SetWorldCamera(camera);
    }
}

void SceneController::Loading(bool isActive, float playtime) {
    if (loadingTip != nullptr) {
        loadingTip->SetText("");
    }
    // Stopped in both cases: a bar still running would overwrite the full value set below, or
    // compete with the new bar for the slider.
    StopTask(_coLoadingBar);
    if (isActive) {
        if (progressLoading != nullptr) {
            progressLoading->SetActive(true);
        }
        _coLoadingBar = StartTask("LoadingBar", LoadingBar(playtime));
    } else {
        if (loadingBar != nullptr) {
            loadingBar->SetValue(1);
        }
        if (progressLoading != nullptr) {
            progressLoading->SetActive(false);
        }
    }
}

engine::FrameTask SceneController::LoadingBar(float playtime) {
    if (loadingBar == nullptr) {
        co_return;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative times,
    // none of which can serve as the divisor below.
    if (!(playtime > 0)) {
        engine::Log::Warning("SceneController: a loading bar needs a positive play time, not " +
                             std::to_string(playtime));
        co_return;
    }
    loadingBar->SetValue(0);
    float t = 0;
    while (t < 1) {
        t += engine::Time::Delta() / playtime;
        // The bar stops at 95 percent and Loading(false) supplies the rest. With a play time of 2
        // s and a 0.5 s frame, t becomes 0.25 and the bar 0.2375; the clamp holds a last step past
        // 1 at 0.95.
        loadingBar->SetValue(0.95f * std::clamp(t, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
}

void SceneController::LoadingTip(const std::string& tip) {
    if (loadingTip != nullptr) {
        loadingTip->SetText(tip);
    }
}

void SceneController::ChangeContrast(float value) {
    engine::Camera* camera = _cg.Get();
    if (camera == nullptr) {
        return;
    }
    contrast = value;
    // Maps 0, 1 and 2 to -40, 0 and 40.
    camera->SetContrast(value * 40 - 40);
}

void SceneController::ChangeSaturation(float value) {
    engine::Camera* camera = _cg.Get();
    if (camera == nullptr) {
        return;
    }
    saturation = value;
    // Maps 0, 0.5 and 1 to -100, 0 and 100.
    camera->SetSaturation(value * 200 - 100);
}

void SceneController::ChangeGraphicMode(bool isBase) {
    engine::Camera* camera = _cg.Get();
    if (camera == nullptr) {
        return;
    }
    graphicBaseMode = isBase;
    // The dimmed picture scales red, green and blue alike by 0.9, so it gets darker without a
    // colour cast.
    const float x = isBase ? 1.0f : 0.9f;
    camera->SetColorFilter(engine::Color{x, x, x, 1});
    // Stored inverted, 0 for the base picture, which matches the comparison and the default in
    // Awake.
    PlayerPrefsData::SetIntData(ePlayerPrefsData::GraphicMode, isBase ? 0 : 1);
}

void SceneController::ContrastSave() {
    // ChangeContrast does not store its value, so a slider can call it repeatedly and write the
    // preference once at the end.
    PlayerPrefsData::SetFloatData(ePlayerPrefsData::Contrast, contrast);
}

void SceneController::SaturationSave() {
    PlayerPrefsData::SetFloatData(ePlayerPrefsData::Saturation, saturation);
}
