// The fuel shop: 30 fuel for 100 gems, or 5 fuel for a rewarded advert (5 a day, 10 minutes
// apart), with the count left today and the countdown to the next advert or to midnight.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/FrameTask.h"
#include "game/ui/PopupBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine
struct BaseDataFields;
class CommonButton;

// The advert counters live in SaveData::baseData. The countdown to the daily renewal ends once
// its moment is earlier than now, the test BaseData renews by (so it never restarts itself for a
// renewal not yet done); the next advert is offered from its moment on.
class Popup_FuelShop : public PopupBase {
  public:
    // Set in the template.
    CommonButton* close = nullptr;
    CommonButton* buyGem = nullptr;
    CommonButton* buyAdsOn = nullptr;
    engine::SceneObject* buyAdsOff = nullptr;
    engine::Text* text_remainCount = nullptr;
    engine::Text* text_remainTime = nullptr;
    engine::Text* text_gem_chargeCount = nullptr;
    engine::Text* text_ads_chargeCount = nullptr;

    void InitUI() override;
    /// Renews the daily advert count when midnight has passed and refreshes the advert button.
    /// The open actions are not run.
    void OpenPopup() override;
    /// The base close, then the block layer goes under every popup still open.
    void ClosePopup(bool bEscape) override;
    /// The count left today, and the advert button on, or off with its countdown.
    void UpdateAdsButton();

    static void DescribeFields(engine::ComponentFields<Popup_FuelShop>& fields);

  private:
    void OnBuyGem();
    void OnBuyAds();
    // A member, not a free coroutine: clang 14 cannot build free coroutines under the
    // sanitizers.
    engine::FrameTask Countdown(engine::Ticks BaseDataFields::*field, bool (*over)(engine::Ticks),
                                engine::Text* text);
    engine::FrameTask SetRemainTime();
    engine::FrameTask SetResetRemainTime();

    bool _isInit = false;
    engine::TaskHandle _co;
};
