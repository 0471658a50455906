// Localized texts and warnings for the shop screens.
#include "game/screens/ShopWarning.h"

#include "engine/core/FrameTask.h"
#include "engine/core/Log.h"
#include "engine/text/StringFormat.h"
#include "game/data/TableController.h"
#include "game/ui/PopupController.h"
#include "game/ui/Popup_Common.h"
#include "game/ui/Popup_Warning.h"
#include "game/ui/Utils.h"

namespace ShopWarning {

namespace {

// The question closes after its Yes callback has run, and closing takes the top popup: the
// purchase (which opens its reward popup) waits for the next frame.
engine::FrameTask NextFrame(engine::Action<> buy) {
    co_await engine::NextFrame();
    buy();
}

}  // namespace

std::string Text(E_LocalizeKey key) {
    return Text(NameOf(key));
}

std::string Text(std::string_view key) {
    if (TableController::instance == nullptr || TableController::instance->dataTable == nullptr) {
        engine::Log::Error("shop: no tables for the text '" + std::string(key) + "'");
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

void ConfirmGems(const std::string& what, std::int64_t gems, engine::Action<> buy) {
    PopupController* popups = PopupController::instance;
    if (popups == nullptr) {
        engine::Log::Error("shop: no popup controller to confirm buying " + what);
        return;
    }
    popups->BlockToLast();
    auto* ask = popups->GetPopup<Popup_Common>(E_POPUP::Common);
    if (ask == nullptr) {
        return;  // a question is open already: the first tap's question stands
    }
    ask->OpenPopup();
    ask->PopupInit(
        eCommonPopupType::YesNoClose, Text(E_LocalizeKey::Shop),
        engine::Format(Text("GemPurchaseConfirm"),
                       {what, CustomUtils::Utils::GetCommaFormat(gems)}),
        [popups, buy = std::move(buy)] { popups->StartTask("GemPurchase", NextFrame(buy)); });
}

}  // namespace ShopWarning
