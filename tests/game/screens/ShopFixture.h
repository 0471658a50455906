// A fixture for the shop and the fuel shop: the game booted on a new player's saves, adverts from
// the local provider with the outcome each test chooses, and helpers to open a shop page, watch an
// advert to its end and read the warning on screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ScreensTest.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AdvertServiceLocal.h"
#include "engine/ui/Text.h"
#include "game/player/SaveData.h"
#include "game/ui/PopupController.h"
#include "game/ui/Popup_Warning.h"

namespace screens_test {

class ShopFixture : public ScreensTest {
  protected:
    /// Boots the game, then lets `change` set up the new player's wallet.
    void BootWith(const std::function<void(BaseData&)>& change = {}) {
        Boot();
        ASSERT_NE(SaveData::baseData, nullptr);
        if (change) {
            change(*SaveData::baseData);
            SaveData::baseData->LoadDataSet();
            ASSERT_TRUE(SaveData::Save_BaseData());
        }
    }

    /// Hands out the popup `kind` and fills it, as the world screen's buttons do.
    template <class T>
    T* OpenPage(E_POPUP kind) {
        T* page = PopupController::instance->GetPopup<T>(kind);
        if (page != nullptr) {
            page->OpenPopup();
        }
        Frames(1);
        return page;
    }

    /// Taps `path` below the popup canvas with the next advert ending as `outcome`, and plays
    /// until the advert has closed and answered.
    [[nodiscard]] bool TapWithAdvert(const std::string& path, engine::AdvertShowResult outcome) {
        ads.SetNextOutcome(outcome);
        if (!Tap("PopupCanvas/" + path)) {
            return false;
        }
        Frames(3);
        return !ads.GetOverlay().visible;
    }

    /// Closes the reward popup a purchase has opened on top (it then puts the block layer back
    /// under the open pages), so that the shop takes the next tap; fails when there is none.
    void DismissReward() {
        PopupBase* top = PopupController::instance->CurPopupOpen();
        ASSERT_TRUE(top != nullptr && top->GetPopupType() == E_POPUP::CommonReward)
            << "the purchase shows the reward popup";
        top->ClosePopup(false);
        Frames(1);
    }

    /// The message of the warning on top, or "" when no warning is open.
    [[nodiscard]] static std::string WarningText() {
        PopupBase* top = PopupController::instance->CurPopupOpen();
        auto* warning = dynamic_cast<Popup_Warning*>(top);
        return warning != nullptr && warning->msg != nullptr ? warning->msg->GetText() : "";
    }

    [[nodiscard]] static const BaseData& Wallet() { return *SaveData::baseData; }

    /// Runs past the end of an open warning.
    void WaitOutWarning() { Frames(200); }

    engine::AdvertServiceLocal& ads{engine->Services().Give<engine::AdvertService>(
        std::make_unique<engine::AdvertServiceLocal>())};
};

}  // namespace screens_test
