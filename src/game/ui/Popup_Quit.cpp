// The quit confirmation's two buttons.
#include "game/ui/Popup_Quit.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AppQuit.h"
#include "game/ui/CommonButton.h"

// Wires a confirmation's two buttons, once per popup object because the object is reused: yes
// requests the app's quit, no closes the popup. Each button is looked up on its own, so a missing
// one is logged and the other still gets its handler.
void Popup_Quit::InitUI() {
    if (_isInit) {
        return;
    }
    _isInit = true;
    const auto button = [this](engine::SceneObject* object) -> CommonButton* {
        auto* common = object != nullptr ? object->GetComponent<CommonButton>() : nullptr;
        if (common == nullptr) {
            engine::Log::Error("Popup_Quit '" + GetObject().Path() +
                               "': a button without a CommonButton");
        }
        return common;
    };
    if (CommonButton* quit = button(yes)) {
        // Does not close the popup; it only requests the quit.
        quit->InitButton([] { engine::AppQuit::Request(); });
    }
    if (CommonButton* stay = button(no)) {
        stay->InitButton([this] { ClosePopup(false); });
    }
}

void Popup_Quit::OpenPopup() {
    PopupBase::OpenPopup();
}

void Popup_Quit::DescribeFields(engine::ComponentFields<Popup_Quit>& fields) {
    DescribePopupFields(fields);
    fields.Add("no", &Popup_Quit::no).Add("yes", &Popup_Quit::yes);
}

MB_REGISTER_COMPONENT(Popup_Quit, &Popup_Quit::DescribeFields);
