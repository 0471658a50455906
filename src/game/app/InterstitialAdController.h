// Full-screen interstitial adverts: one is kept loaded from start-up, shown on request, and
// replaced by a fresh one each time it closes. No feature shows one yet.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Action.h"
#include "game/data/Singleton.h"

class InterstitialAdController : public Singleton<InterstitialAdController> {
  public:
    /// The interstitial being loaded or loaded: a number per request, 0 before the first.
    std::uint64_t interstitial = 0;
    /// Spare: banners are never created.
    std::uint64_t bannerView = 0;

    /// Loads a new interstitial for the advert unit of the setting "ads_interstitial_unit_id".
    void RequestInterstitial();
    /// Shows the loaded interstitial; `callback(true)` runs after it has closed. Without one
    /// loaded, `callback(false)` runs at once (when a callback is given).
    void ShowInterstitial(engine::Action<bool> callback = {});
    void RequestBanner() {}

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& reason);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    void HandleOnBannerClosed() {}

  protected:
    void Start() override;

  private:
    engine::Action<bool> _InterstitialCallback;
};
