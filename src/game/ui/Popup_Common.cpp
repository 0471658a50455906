// The generic dialog's buttons and contents.
#include "game/ui/Popup_Common.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ui/CommonButton.h"
#include "game/ui/NullSafe.h"

namespace {

using null_safe::Show;

}  // namespace

// Wires the three buttons once, since a closed popup is kept and handed out again. The handlers
// pick the callback member when pressed, not now, so this single wiring serves whatever PopupInit
// stores later; no and close share the close callback.
void Popup_Common::InitUI() {
    if (_isInit) {
        return;
    }
    _isInit = true;
    const auto attach = [this](engine::SceneObject* button, bool isYes) {
        auto* common = button != nullptr ? button->GetComponent<CommonButton>() : nullptr;
        if (common == nullptr) {
            // Only this button stays without a handler: the others are still wired, and as _isInit
            // is already set, a later call does not try again.
            engine::Log::Error("Popup_Common '" + GetObject().Path() +
                               "': a button without a CommonButton");
            return;
        }
        common->InitButton([this, isYes] { Answer(isYes ? _yesCallback : _closeCallback); });
    };
    attach(yes, true);
    attach(no, false);
    attach(close, false);
}

void Popup_Common::Answer(const engine::Action<>& callback) {
    // A copy: the callback may hand this popup out again and set new callbacks.
    const engine::Action<> run = callback;
    run();
    // Runs after the callback, so the popup is still open while the callback works. Naming the
    // base class bypasses any override of ClosePopup.
    PopupBase::ClosePopup(false);
}

// Undoes what the previous use left behind. It has to run before PopupInit, whose switch only
// hides buttons; run afterwards, it would wipe the new texts and bring the hidden buttons back.
void Popup_Common::OpenPopup() {
    PopupBase::OpenPopup();
    if (text_title != nullptr) {
        text_title->SetText("");
    }
    if (text_contents != nullptr) {
        text_contents->SetText("");
    }
    Show(yes, true);
    Show(no, true);
    Show(close, true);
}

void Popup_Common::PopupInit(eCommonPopupType type, const std::string& title,
                             const std::string& contents, engine::Action<> yesCallback,
                             engine::Action<> closeCallback) {
    // Both are replaced on each call, so a callback left out here also clears the one from the
    // previous use.
    _yesCallback = std::move(yesCallback);
    _closeCallback = std::move(closeCallback);
    if (text_title != nullptr) {
        text_title->GetObject().SetActive(!title.empty());
        text_title->SetText(title);
    }
    if (text_contents != nullptr) {
        text_contents->SetText(contents);
    }
    // Counts on all three buttons being shown. Yes, for example, hides no and close, so no button
    // is left that leads to the close callback.
    switch (type) {
        case eCommonPopupType::YesNoClose:
            break;
        case eCommonPopupType::YesClose:
            Show(no, false);
            break;
        case eCommonPopupType::YesNo:
            Show(close, false);
            break;
        case eCommonPopupType::Yes:
            Show(no, false);
            Show(close, false);
            break;
        case eCommonPopupType::Close:
            Show(yes, false);
            Show(no, false);
            break;
    }
}

void Popup_Common::DescribeFields(engine::ComponentFields<Popup_Common>& fields) {
    DescribePopupFields(fields);
    fields.Add("close", &Popup_Common::close)
        .Add("no", &Popup_Common::no)
        .Add("yes", &Popup_Common::yes)
        .Add("text_title", &Popup_Common::text_title)
        .Add("text_contents", &Popup_Common::text_contents);
}

MB_REGISTER_COMPONENT(Popup_Common, &Popup_Common::DescribeFields);
