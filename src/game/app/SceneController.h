// Every scene change: the next scene loads in the background behind a loading cover, its music
// starts, and the player's picture settings (contrast, saturation, picture mode) are applied to
// its main camera's colour grading. Also the loading progress panel the scene starters show.
#pragma once

#include <memory>

#include "engine/core/FrameTask.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Weak.h"
#include "engine/platform/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/E_BgmSoundList.h"
#include "game/data/ConstValue.h"
#include "game/data/Singleton.h"

class SceneController : public Singleton<SceneController> {
  public:
    ConstValue::SCENENAME curScene = ConstValue::SCENENAME::IntroScene;
    /// Full-screen cover shown while a scene loads.
    engine::SceneObject* loading = nullptr;
    /// The progress panel holding the bar and the tip line.
    engine::SceneObject* progressLoading = nullptr;
    engine::Text* loadingTip = nullptr;
    engine::Slider* loadingBar = nullptr;
    engine::TaskHandle _coLoadingBar;
    /// Picture settings as the options sliders give them: contrast 0..2 (1 neutral),
    /// saturation 0..1 (0.5 neutral).
    float contrast = 1;
    float saturation = 0.5f;
    bool graphicBaseMode = true;
    std::shared_ptr<engine::SceneLoadOperation> _op;
    /// The colour grading of the current scene's main camera; empty without one.
    engine::Weak<engine::Camera> _cg;
    bool isStartGameToWorld = true;

    /// Moves to `scene` with its music (the stage's chapter for a battle) and time scale 1.
    /// Refused (logged) while another scene is loading, and for a battle without a stage.
    void MoveScene(ConstValue::SCENENAME scene);
    /// Loads `scene` behind the cover, starts music `sound` once it is read, then applies the
    /// picture settings to its main camera.
    engine::FrameTask StartLoadScene(ConstValue::SCENENAME scene, E_BgmSoundList sound);
    /// Shows the progress panel with a bar filling over `playtime` seconds (`isActive`), or
    /// fills the bar and hides the panel; either way the tip is cleared.
    void Loading(bool isActive, float playtime);
    engine::FrameTask LoadingBar(float playtime);
    void LoadingTip(const std::string& tip);

    /// Picture settings; each does nothing (and keeps nothing) while there is no colour grading.
    /// Contrast 1 and saturation 0.5 leave the picture as it is.
    void ChangeContrast(float value);
    void ChangeSaturation(float value);
    /// Base picture (`isBase`) or a dimmed one; stored at once.
    void ChangeGraphicMode(bool isBase);
    void ContrastSave();
    void SaturationSave();

  protected:
    /// Survives scene changes and reads the stored picture settings; it does not register
    /// itself or remove other scene controllers (Instance finds it on first use).
    void Awake() override;

  private:
    /// Finds "Main Camera", re-applies the picture settings to its colour grading and gives it
    /// to the popup canvas.
    void ApplyPictureSettings();

    ConstValue::SCENENAME _sceneBeforeMove = ConstValue::SCENENAME::IntroScene;
};
