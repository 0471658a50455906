// The guide's paging and what closing it leads to.
#include "game/screens/Popup_Tutorial.h"

#include <cstddef>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/SceneController.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/BaseData.h"
#include "game/player/SaveData.h"
#include "game/screens/WorldUIController.h"
#include "game/ui/CommonButton.h"
#include "game/ui/PopupController.h"

// Pages through the guide and, on closing, may lead on to the daily gift. The arrows, the two
// tabs, InitUI and OpenPopup all go through SetPage, the one place that changes _Page and brings
// the page object, dots, counter, tabs and texts into line with it. InitUI binds the buttons once,
// guarded by _isInit, but goes back to the first page on every call. ClosePopup closes first, then
// uses up SceneController's isStartGameToWorld flag to decide whether to offer the gift.
void Popup_Tutorial::InitUI() {
    if (!_isInit) {
        _isInit = true;
        const auto bind = [this](CommonButton* button, const char* name, engine::Action<> action) {
            if (button == nullptr) {
                engine::Log::Error("Popup_Tutorial '" + GetObject().Path() + "': no " + name +
                                   " button");
                return;
            }
            button->InitButton(std::move(action));
        };
        bind(close, "close", [this] { ClosePopup(false); });
        bind(pageL, "pageL", [this] { SetPage(_Page - 1); });
        bind(pageR, "pageR", [this] { SetPage(_Page + 1); });
        bind(WorldPage, "WorldPage", [this] { SetPage(0); });
        bind(IngamePage, "IngamePage", [this] { SetPage(WorldPage_MAX); });
    }
    SetPage(0);
}

void Popup_Tutorial::OpenPopup() {
    PopupBase::OpenPopup();
    SetPage(0);
}

void Popup_Tutorial::SetPage(int page) {
    // The arrows rely on this check: left on page 0 asks for -1 and right on page 9 asks for 10,
    // and both leave the page as it is.
    if (page < 0 || page >= Page_MAX) {
        return;
    }
    _Page = page;
    for (engine::SceneObject* object : goPage) {
        if (object != nullptr) {
            object->SetActive(false);
        }
    }
    // With fewer objects than Page_MAX a page can have none; that is only warned about, and the
    // dots, tabs and texts still follow.
    if (_Page < static_cast<int>(goPage.size()) && goPage[_Page] != nullptr) {
        goPage[_Page]->SetActive(true);
    } else {
        engine::Log::Warning("Popup_Tutorial '" + GetObject().Path() + "': no object for page " +
                             std::to_string(_Page + 1));
    }
    for (std::size_t i = 0; i < pageDot.size(); ++i) {
        if (pageDot[i] != nullptr) {
            pageDot[i]->SetColor(static_cast<int>(i) == _Page ? kDotLit : kDotDim);
        }
    }
    if (text_Page != nullptr) {
        text_Page->SetText(std::to_string(_Page + 1) + " / " + std::to_string(goPage.size()));
    }
    if (WorldPage != nullptr) {
        WorldPage->SetOnOff(_Page < WorldPage_MAX, true);
    }
    if (IngamePage != nullptr) {
        IngamePage->SetOnOff(_Page >= WorldPage_MAX, true);
    }
    const DataTable* tables =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    // Without tables the title and text keep what they showed before.
    if (tables == nullptr) {
        return;
    }
    // Text keys count from 1, so page 0 reads guideTitle1 and guideDesc1.
    const std::string number = std::to_string(_Page + 1);
    if (text_subTitle != nullptr) {
        text_subTitle->SetText(tables->GetText("guideTitle" + number));
    }
    if (text_desc != nullptr) {
        text_desc->SetText(tables->GetText("guideDesc" + number));
    }
}

void Popup_Tutorial::ClosePopup(bool bEscape) {
    PopupBase::ClosePopup(bEscape);
    PopupController* popups = PopupController::instance;
    if (popups != nullptr) {
        popups->BlockToFirst();
    }
    SceneController* scenes = SceneController::Instance();
    if (scenes == nullptr || !scenes->isStartGameToWorld) {
        return;
    }
    // Cleared before the gift is checked, so this close uses up the offer even when no gift is
    // due.
    scenes->isStartGameToWorld = false;
    const BaseData* base = SaveData::baseData.get();
    // A gift is due once its time lies before now; a time equal to now is not yet due. popups is
    // tested here because both ways below go through it.
    if (base == nullptr || base->dailyGiftNextTime >= engine::Clock::Now() || popups == nullptr) {
        return;
    }
    if (WorldUIController* world = popups->worldUI.Get()) {
        // With no world screen to ask, the gift popup is opened straight from the controller.
        world->OnButtonDown_DailyGift();  // as the world's gift button opens it
    } else if (PopupBase* gift = popups->GetPopup<PopupBase>(E_POPUP::DailyReward)) {
        gift->OpenPopup();
    }
}

void Popup_Tutorial::DescribeFields(engine::ComponentFields<Popup_Tutorial>& fields) {
    DescribePopupFields(fields);
    fields.Add("close", &Popup_Tutorial::close)
        .Add("pageL", &Popup_Tutorial::pageL)
        .Add("pageR", &Popup_Tutorial::pageR)
        .Add("WorldPage", &Popup_Tutorial::WorldPage)
        .Add("IngamePage", &Popup_Tutorial::IngamePage)
        .Add("goPage", &Popup_Tutorial::goPage)
        .Add("text_subTitle", &Popup_Tutorial::text_subTitle)
        .Add("text_desc", &Popup_Tutorial::text_desc)
        .Add("text_Page", &Popup_Tutorial::text_Page)
        .Add("pageDot", &Popup_Tutorial::pageDot);
}

MB_REGISTER_COMPONENT(Popup_Tutorial, &Popup_Tutorial::DescribeFields);
