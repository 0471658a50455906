// The fuel shop's purchases and advert allowance.
#include "game/screens/Popup_FuelShop.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Weak.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Text.h"
#include "game/app/RewardedAdController.h"
#include "game/data/ConstValue.h"
#include "game/player/SaveData.h"
#include "game/screens/ShopWarning.h"
#include "game/ui/CommonButton.h"
#include "game/ui/PopupController.h"
#include "game/ui/Utils.h"

// Sells fuel for gems or for a watched advert, and keeps the advert button in step with the wallet
// record. UpdateAdsButton is the centre: it writes the count left, switches between the on and off
// buttons, and starts one of two countdowns when no advert can be offered. Each countdown ends by
// calling it again, which shows the button or begins the next wait. Both purchases finish in
// callbacks that come later, so these fetch the wallet afresh instead of keeping the pointer from
// the tap.
MB_REGISTER_COMPONENT(Popup_FuelShop, &Popup_FuelShop::DescribeFields);

namespace {

// The daily renewal is due once its moment is earlier than now (BaseData's own test); its
// countdown ends by the same test so that it never restarts itself before the renewal is done.
bool Passed(engine::Ticks moment) {
    return moment < engine::Clock::Now();
}

// The next advert is offered from its moment on (the first-run "now" offers one at once).
bool Come(engine::Ticks moment) {
    // At a moment exactly equal to now this is already true, while Passed is still false.
    return moment <= engine::Clock::Now();
}

}  // namespace

void Popup_FuelShop::DescribeFields(engine::ComponentFields<Popup_FuelShop>& fields) {
    DescribePopupFields(fields);
    fields.Add("close", &Popup_FuelShop::close)
        .Add("buyGem", &Popup_FuelShop::buyGem)
        .Add("buyAdsOn", &Popup_FuelShop::buyAdsOn)
        .Add("buyAdsOff", &Popup_FuelShop::buyAdsOff)
        .Add("text_remainCount", &Popup_FuelShop::text_remainCount)
        .Add("text_remainTime", &Popup_FuelShop::text_remainTime)
        .Add("text_gem_chargeCount", &Popup_FuelShop::text_gem_chargeCount)
        .Add("text_ads_chargeCount", &Popup_FuelShop::text_ads_chargeCount);
}

void Popup_FuelShop::InitUI() {
    // The handlers are bound on the first call; the two amount texts below are written on every
    // call.
    if (!_isInit) {
        _isInit = true;
        if (close != nullptr) {
            close->InitButton([this] {
                // Stopped before the close, so that the countdown does not go on writing the time
                // left for a closed shop.
                StopTask(_co);
                ClosePopup(false);
            });
        }
        if (buyGem != nullptr) {
            buyGem->InitButton([this] { OnBuyGem(); });
        }
        if (buyAdsOn != nullptr) {
            buyAdsOn->InitButton([this] { OnBuyAds(); });
        }
    }
    if (text_gem_chargeCount != nullptr) {
        text_gem_chargeCount->SetText(engine::Format("X{0}", ConstValue::FUEL_SHOP_GEM_CHARGE));
    }
    if (text_ads_chargeCount != nullptr) {
        text_ads_chargeCount->SetText(engine::Format("X{0}", ConstValue::FUEL_SHOP_ADS_CHARGE));
    }
}

void Popup_FuelShop::OpenPopup() {
    StopTask(_co);
    if (SaveData::baseData != nullptr) {
        // The renewal comes before the refresh below, which reads the count; the other way round
        // the shop would open with yesterday's count.
        SaveData::baseData->UpdateFuelResetTime();
    }
    UpdateAdsButton();
}

void Popup_FuelShop::ClosePopup(bool bEscape) {
    PopupBase::ClosePopup(bEscape);
    if (PopupController::instance != nullptr) {
        PopupController::instance->BlockToFirst();
    }
}

void Popup_FuelShop::UpdateAdsButton() {
    // Ends the running countdown, so that two never write the same text. Both countdown tasks
    // finish with a call to this method, so the handle may belong to the caller itself; nothing
    // follows the call in them.
    StopTask(_co);
    _co = {};
    BaseData* base = SaveData::baseData.get();
    if (base == nullptr) {
        engine::Log::Error("Popup_FuelShop: no wallet record");
        return;
    }
    if (text_remainCount != nullptr) {
        text_remainCount->SetText(engine::Format("{0} : {1}",
                                                 ShopWarning::Text(E_LocalizeKey::Remainingtoday),
                                                 base->fuelAdsRemainCount));
    }
    // Both conditions are needed. With 2 adverts left and the next one 3 minutes away the button
    // is off and the wait is for that moment; with none left the wait is for the daily renewal,
    // whatever the other moment says.
    const bool on = base->fuelAdsRemainCount > 0 && Come(base->fuelAdsRemainTime);
    if (buyAdsOn != nullptr) {
        buyAdsOn->GetObject().SetActive(on);
    }
    if (buyAdsOff != nullptr) {
        buyAdsOff->SetActive(!on);
    }
    // An advert can finish after the shop was closed. The texts and buttons are then still brought
    // up to date, but a hidden popup starts no countdown.
    if (on || !GetObject().ActiveInHierarchy()) {
        return;
    }
    _co = base->fuelAdsRemainCount > 0 ? StartTask("SetRemainTime", SetRemainTime())
                                       : StartTask("SetResetRemainTime", SetResetRemainTime());
}

void Popup_FuelShop::OnBuyGem() {
    BaseData* base = SaveData::baseData.get();
    if (base == nullptr) {
        return;
    }
    // Checked before asking, so that a player who is short of gems gets the warning and not a
    // question that cannot be met.
    if (base->curGem < ConstValue::FUEL_SHOP_GEM_PRICE) {
        ShopWarning::Show(E_LocalizeKey::LackOfMoney);
        return;
    }
    // Gems are asked for first; they are taken only on Yes (and only if still there).
    ShopWarning::ConfirmGems(
        engine::Format(ShopWarning::Text("FuelAmount"), {ConstValue::FUEL_SHOP_GEM_CHARGE}),
        ConstValue::FUEL_SHOP_GEM_PRICE, [] {
            BaseData* wallet = SaveData::baseData.get();
            // The gems may have changed while the question was open, so the result of the payment
            // decides: on false no fuel is given. Paying comes before SetFuel for that reason.
            if (wallet == nullptr || !wallet->SetGem(-ConstValue::FUEL_SHOP_GEM_PRICE)) {
                ShopWarning::Show(E_LocalizeKey::LackOfMoney);
                return;
            }
            wallet->SetFuel(ConstValue::FUEL_SHOP_GEM_CHARGE, false);
            wallet->SetFuelLastChargeTime(engine::Clock::Now(), true);
            ShopWarning::Show(E_LocalizeKey::Charge_Fuel);
        });
}

void Popup_FuelShop::OnBuyAds() {
    BaseData* base = SaveData::baseData.get();
    // The same conditions that turn the button on, tested again at the tap, because the record may
    // have changed since the button was drawn.
    if (base == nullptr || !Come(base->fuelAdsRemainTime) || base->fuelAdsRemainCount <= 0) {
        return;
    }
    // The shop is held weakly, as it may be gone when the advert ends. The fuel is still paid
    // then; the shop is needed just for the refresh.
    RewardedAdController::Instance()->ShowRewardedAd([self = engine::MakeWeak(this)](bool done) {
        BaseData* wallet = SaveData::baseData.get();
        if (!done || wallet == nullptr) {
            return;
        }
        // One reading of the clock serves both times below, so the wait for the next advert starts
        // at the very moment recorded for the charge.
        const engine::Ticks now = engine::Clock::Now();
        wallet->SetFuel(ConstValue::FUEL_SHOP_ADS_CHARGE, false);
        wallet->SetFuelLastChargeTime(now, true);
        wallet->SetFuelAdsCount(-1);
        wallet->SetFuelAdsTime(engine::Clock::AddMinutes(now, ConstValue::FUEL_SHOP_ADS_TIMELIMIT));
        if (Popup_FuelShop* shop = self.Get()) {
            shop->UpdateAdsButton();
        }
        ShopWarning::Show(E_LocalizeKey::Charge_Fuel);
    });
}

// Runs once per frame until `field` of the wallet record is over, showing the time left.
engine::FrameTask Popup_FuelShop::Countdown(engine::Ticks BaseDataFields::*field,
                                            bool (*over)(engine::Ticks), engine::Text* text) {
    // The record and its field are read again each frame, so a moment that is moved during the
    // wait is followed, and the loop ends if the record goes away. A moment already over ends it
    // at once, with no text written.
    while (SaveData::baseData != nullptr && !over((*SaveData::baseData).*field)) {
        if (text != nullptr) {
            text->SetText(CustomUtils::Utils::GetTimeText(
                engine::TimeSpan::FromTicks((*SaveData::baseData).*field - engine::Clock::Now()),
                3));
        }
        co_await engine::NextFrame();
    }
}

engine::FrameTask Popup_FuelShop::SetRemainTime() {
    co_await Countdown(&BaseDataFields::fuelAdsRemainTime, &Come, text_remainTime);
    // With adverts left and the moment reached, this puts the button on.
    UpdateAdsButton();
}

engine::FrameTask Popup_FuelShop::SetResetRemainTime() {
    co_await Countdown(&BaseDataFields::fuelAdsNextResetTime, &Passed, text_remainTime);
    // The renewal must come before the refresh. With the count still 0 the refresh would start
    // this same countdown again, and that one would be over at once.
    if (SaveData::baseData != nullptr) {
        SaveData::baseData->UpdateFuelResetTime();
    }
    UpdateAdsButton();
}
