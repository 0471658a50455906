// Rewarded video adverts for the features that pay for watching one (fuel, shop refresh, free
// gems, doubled battle rewards): shows one and answers the caller true only when it was watched.
#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/platform/AdvertService.h"
#include "game/data/Singleton.h"

class RewardedAdController : public Singleton<RewardedAdController> {
  public:
    /// The advert service's game identifiers and placement names: settings
    /// ("ads_android_game_id", "ads_ios_game_id", "ads_video_id", "ads_rewarded_video_id").
    const std::string android_game_id;
    const std::string ios_game_id;
    const std::string video_id;
    const std::string rewarded_video_id;

    RewardedAdController();

    /// Starts the rewarded-video service with the Android game identifier.
    void Initialize();
    /// Shows a rewarded video when one is ready; `callback` then gets the outcome once the
    /// advert has closed (true only when it was watched to the end). When none is ready,
    /// `callback(false)` runs at once and an advert already on screen keeps its own callback.
    void ShowRewardedAd(engine::Action<bool> callback);
    /// Logs the outcome and answers the remembered callback (once).
    void HandleShowResult(engine::AdvertShowResult result);

  protected:
    /// Registers the one controller and starts the service at once.
    void Awake() override;

  private:
    engine::Action<bool> _RewardAdsCallback;
};
