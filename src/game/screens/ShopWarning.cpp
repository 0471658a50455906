// Localized texts and warnings for the shop screens.
#include "game/screens/ShopWarning.h"

#include "engine/core/Log.h"
#include "game/data/TableController.h"
#include "game/ui/PopupController.h"
#include "game/ui/Popup_Warning.h"

namespace ShopWarning {

std::string Text(E_LocalizeKey key) {
    if (TableController::instance == nullptr || TableController::instance->dataTable == nullptr) {
        engine::Log::Error("shop: no tables for the text '" + std::string(NameOf(key)) + "'");
        return {};
    }
    return TableController::instance->dataTable->GetText(key);
}

void Show(E_LocalizeKey key) {
    PopupController* popups = PopupController::instance;
    if (popups == nullptr) {
        engine::Log::Error("shop: no popup controller for the warning '" +
                           std::string(NameOf(key)) + "'");
        return;
    }
    auto* warning = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
    if (warning == nullptr) {
        return;  // one warning is showing already
    }
    warning->OpenPopup();
    warning->ShowMsg(Text(key), {}, 2);
}

}  // namespace ShopWarning
