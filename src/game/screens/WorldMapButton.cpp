// Stage buttons: which stages are open, and how a button shows its stage.
#include "game/screens/WorldMapButton.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/MainController.h"
#include "game/data/ConstValue.h"
#include "game/player/UserInfo.h"
#include "game/ui/CommonButton.h"
#include "game/ui/Utils.h"

// Draws a stage button as open or locked and forwards a press only while its stage is open.
// InitCache has to run before SetStageData: it finds the child objects that SetStageData draws on,
// and it also resets the open flag. SetStageData works out that flag from the player's progress,
// and OnPress checks it on each press.
MB_REGISTER_COMPONENT(WorldMapButton);

void WorldMapButton::InitCache() {
    if (_bInit) {
        return;
    }
    _bInit = true;
    _bEnableStage = false;
    _buttonImage = GetComponent<engine::Image>();
    engine::Transform* root = &GetTransform();
    if (engine::Transform* lock = CustomUtils::Utils::GetChildByPath(root, {"LockImg"})) {
        _lockImg = &lock->GetObject();
    }
    if (engine::Transform* num = CustomUtils::Utils::GetChildByPath(root, {"StageNum"})) {
        _stageNumTxt = num->GetObject().GetComponent<engine::Text>();
    }
    // Both arrays get their full length up front, filled with nulls, so a star missing from the
    // scene leaves a gap instead of shifting the others, and SetStageData can walk both with one
    // index.
    _starBgArray.assign(ConstValue::STAGE_STAR_COUNT, nullptr);
    _starArray.assign(ConstValue::STAGE_STAR_COUNT, nullptr);
    for (int k = 1; k <= ConstValue::STAGE_STAR_COUNT; ++k) {
        // The scene names count from 1 and the arrays from 0: "Star_1" is entry 0.
        engine::Transform* frame =
            CustomUtils::Utils::GetChildByPath(root, {"Achievement", "Star_" + std::to_string(k)});
        if (frame == nullptr) {
            continue;
        }
        _starBgArray[static_cast<std::size_t>(k - 1)] = &frame->GetObject();
        if (engine::Transform* star = CustomUtils::Utils::GetChildByPath(frame, {"star"})) {
            _starArray[static_cast<std::size_t>(k - 1)] = &star->GetObject();
        }
    }
    if (auto* button = GetComponent<CommonButton>()) {
        button->InitButton([this] { OnPress(); });
    }
}

void WorldMapButton::OnPress() {
    if (_bEnableStage && Del_OnEventStagebutton.IsBound()) {
        // The listener gets the button's place on its page, not the stage number.
        Del_OnEventStagebutton(btnIndex);
    }
}

void WorldMapButton::SetStageData(int stageNum) {
    const UserInfo* user =
        MainController::instance != nullptr ? MainController::instance->userInfo() : nullptr;
    // -1 means the stage has no clear, which hides the star frames as well as the stars.
    const int stars = user != nullptr ? user->GetStageClearCount(stageNum) : -1;
    const int cleared = user != nullptr ? user->clearedStage() : 0;
    // clearedStage is 0 both for "stage 0 cleared" and "nothing cleared": stage 0's own record
    // tells the two apart.
    const bool anyClear = cleared != 0 || (user != nullptr && user->GetStageClearCount(0) > 0);
    // With nothing cleared the limit is 0 and only stage 0 is open; once stage 0 is cleared it
    // becomes 1, and with clearedStage at 4 it is 5. Without a user the limit is also 0.
    const int limit = anyClear ? cleared + 1 : cleared;
    _bEnableStage = stageNum <= limit;

    if (_buttonImage != nullptr) {
        _buttonImage->SetSprite(CustomUtils::Utils::GetImageInAtlas(
            "CommonUIAtlas",
            _bEnableStage ? "common_button_blue_circle2" : "common_button_gray_circle"));
    }
    if (_lockImg != nullptr) {
        _lockImg->SetActive(!_bEnableStage);
    }
    if (_stageNumTxt != nullptr) {
        // Stages count from 0 but players see them from 1; a locked button shows no number.
        _stageNumTxt->SetText(_bEnableStage ? std::to_string(stageNum + 1) : std::string());
    }
    for (std::size_t k = 0; k < _starBgArray.size(); ++k) {
        if (_starBgArray[k] != nullptr) {
            _starBgArray[k]->SetActive(stars != -1);
        }
        if (_starArray[k] != nullptr) {
            // Two stars fill entries 0 and 1 and leave entry 2 as an empty frame.
            _starArray[k]->SetActive(stars != -1 && static_cast<int>(k) < stars);
        }
    }
}
