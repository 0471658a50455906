// The pause popup: resume, restart for fuel, or home.
#include "game/battle/Popup_Pause.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/SceneController.h"
#include "game/battle/GameController.h"
#include "game/data/ConstValue.h"
#include "game/ui/CommonButton.h"
#include "game/ui/Utils.h"

// Gives the paused battle its ways out and closes the popup after each of them. InitUI wires the
// four buttons once; close and play both resume. Resume and home act directly, while restart goes
// through MoveToGame and finishes in its callback.
MB_REGISTER_COMPONENT(Popup_Pause, &Popup_Pause::DescribeFields);

void Popup_Pause::DescribeFields(engine::ComponentFields<Popup_Pause>& fields) {
    PopupBase::DescribePopupFields(fields);
    fields.Add("close", &Popup_Pause::close)
        .Add("restart", &Popup_Pause::restart)
        .Add("home", &Popup_Pause::home)
        .Add("play", &Popup_Pause::play);
}

void Popup_Pause::InitUI() {
    // A repeated InitUI must not wire the buttons again.
    if (_isInit) {
        return;
    }
    _isInit = true;
    const auto bind = [](engine::SceneObject* object, engine::Action<> action) {
        // An object left unset in the template, or one without a CommonButton, is skipped and the
        // other buttons still work.
        if (object == nullptr) {
            return;
        }
        if (auto* button = object->GetComponent<CommonButton>()) {
            button->InitButton(std::move(action));
        }
    };
    bind(close, [this] { OnButton_Continue(); });
    bind(play, [this] { OnButton_Continue(); });
    bind(restart, [this] { OnButton_Restart(); });
    bind(home, [this] { OnButton_Home(); });
}

void Popup_Pause::OpenPopup() {
    PopupBase::OpenPopup();
}

void Popup_Pause::ClosePopup(bool /*bEscape*/) {
    PopupBase::ClosePopup(false);
}

void Popup_Pause::OnButton_Continue() {
    if (GameController::instance != nullptr) {
        GameController::instance->ChangeState(GameController::E_GAMESTATE::E_CONTINUE);
    }
    ClosePopup(false);
}

void Popup_Pause::OnButton_Restart() {
    // Retry and closing both sit in the callback, so the popup stays open until MoveToGame runs
    // it.
    CustomUtils::Utils::MoveToGame({}, [this] {
        // Checked when the callback runs, not when the button is pressed.
        if (GameController::instance != nullptr) {
            GameController::instance->OnEvent_Retry();
        }
        ClosePopup(false);
    });
}

void Popup_Pause::OnButton_Home() {
    SceneController::Instance()->MoveScene(ConstValue::SCENENAME::WorldScene);
    ClosePopup(false);
}
