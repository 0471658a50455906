// Running a popup's open and close actions once.
#include "game/ui/PopupBase.h"

#include <utility>

#include "game/ui/PopupController.h"

namespace {

// The list is taken before it runs: an action may hand this popup out again (a warning's
// callback showing the next warning), and what that adds belongs to the next showing.
void RunOnce(std::vector<engine::Action<>>& actions) {
    std::vector<engine::Action<>> running = std::exchange(actions, {});
    for (const engine::Action<>& action : running) {
        action();
    }
}

}  // namespace

void PopupBase::OpenPopup() {
    RunOnce(Del_Open);
}

void PopupBase::ClosePopup(bool /*bEscape*/) {
    RunOnce(Del_Close);
}

void PopupBase::SetPopup(E_POPUP popupType) {
    _popupType = popupType;
    InitUI();
}

void PopupBase::OnDestroy() {
    if (PopupController::instance != nullptr) {
        PopupController::instance->Forget(*this);
    }
}
