// The defeat popup's buttons.
#include "game/screens/Popup_Result_Fail.h"

#include <string>

#include "engine/core/Weak.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Text.h"
#include "game/app/SceneController.h"
#include "game/app/SoundController.h"
#include "game/battle/BattleReport.h"
#include "game/battle/GameController.h"
#include "game/screens/BattleReportView.h"
#include "game/screens/ChildWidget.h"
#include "game/ui/CommonButton.h"

// Presents a lost battle and offers the ways out of it. InitUI looks up the widgets once and binds
// the three buttons, and OpenPopup refreshes the battle details from the current report on each
// opening. Stop and close ask for the world scene themselves and close with false, while the back
// key reaches the same scene through a queued close action. Replay closes the popup only from
// within the MoveToGame callback.
MB_REGISTER_COMPONENT(Popup_Result_Fail, &Popup_Result_Fail::DescribeFields);

namespace {

void MoveToWorld() {
    if (SceneController* scenes = SceneController::Instance()) {
        scenes->MoveScene(ConstValue::SCENENAME::WorldScene);
    }
}

}  // namespace

void Popup_Result_Fail::DescribeFields(engine::ComponentFields<Popup_Result_Fail>& fields) {
    DescribePopupFields(fields);
}

void Popup_Result_Fail::InitUI() {
    if (_isInit) {
        return;
    }
    _isInit = true;
    const std::string owner = "Popup_Result_Fail '" + GetObject().Path() + "'";
    engine::Transform* context = CustomUtils::Utils::GetChildByPath(&GetTransform(), {"Context"});
    _details = screens::ChildWidget<BattleReportView>(context, {"Details"}, owner);
    // A button missing from the template is skipped and the others still work. The pointers are
    // not kept, since nothing changes the buttons later.
    if (auto* stop =
            screens::ChildWidget<CommonButton>(context, {"BottomButtons", "stopButton"}, owner)) {
        stop->InitButton([this] { OnStop(); });
    }
    if (auto* replay =
            screens::ChildWidget<CommonButton>(context, {"BottomButtons", "replayButton"}, owner)) {
        replay->InitButton([this] { OnReplay(); });
    }
    if (auto* close = screens::ChildWidget<CommonButton>(context, {"CloseButton"}, owner)) {
        close->InitButton([this] { OnClose(); });
    }
    if (auto* fuel = screens::ChildWidget<engine::Text>(
            context, {"BottomButtons", "replayButton", "image", "fuel"}, owner)) {
        fuel->SetText(engine::Format("-{0}", {ConstValue::FUEL_VALUE_PER_STAGE}));
    }
}

void Popup_Result_Fail::OpenPopup() {
    PopupBase::OpenPopup();
    if (_details != nullptr) {
        _details->Refresh(BattleReport::Current());
    }
    if (SoundController* sound = SoundController::Instance()) {
        sound->PlayEffectSound(E_EffectSoundList::StageFail, 0);
    }
}

void Popup_Result_Fail::ClosePopup(bool bEscape) {
    if (bEscape) {
        // Has to be queued before the base class call below, which does the closing. Only the back
        // key needs it; doing it for the buttons as well would request the scene twice.
        Del_Close.push_back([] { MoveToWorld(); });
    }
    PopupBase::ClosePopup(bEscape);
}

void Popup_Result_Fail::OnStop() {
    MoveToWorld();
    ClosePopup(false);
}

void Popup_Result_Fail::OnClose() {
    ClosePopup(false);
    MoveToWorld();
}

void Popup_Result_Fail::OnReplay() {
    // The callback may run after this popup is gone, so it holds a weak handle: the retry goes
    // ahead either way, and closing is skipped if there is nothing left to close.
    CustomUtils::Utils::MoveToGame({}, [self = engine::MakeWeak(this)] {
        if (GameController::instance != nullptr) {
            GameController::instance->OnEvent_Retry();
        }
        if (Popup_Result_Fail* popup = self.Get()) {
            popup->ClosePopup(false);
        }
    });
}
