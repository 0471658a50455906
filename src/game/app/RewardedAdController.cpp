// Rewarded adverts over the platform's advert service.
#include "game/app/RewardedAdController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Weak.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/LiveTarget.h"

MB_REGISTER_COMPONENT(RewardedAdController);

RewardedAdController::RewardedAdController()
    : android_game_id(engine::Settings::Instance().Get("ads_android_game_id")),
      ios_game_id(engine::Settings::Instance().Get("ads_ios_game_id")),
      video_id(engine::Settings::Instance().Get("ads_video_id")),
      rewarded_video_id(engine::Settings::Instance().Get("ads_rewarded_video_id")) {}

void RewardedAdController::Awake() {
    Singleton<RewardedAdController>::Awake();
    // At creation rather than on the first frame: the intro scene makes the controller, and an
    // advert button pressed before the service is up would be refused.
    if (_instance == this) {
        Initialize();
    }
}

void RewardedAdController::Initialize() {
    engine::AdvertService::Instance().InitializeRewarded(android_game_id);
}

void RewardedAdController::ShowRewardedAd(engine::Action<bool> callback) {
    engine::AdvertService& service = engine::AdvertService::Instance();
    if (!service.IsRewardedReady(rewarded_video_id)) {
        // Not remembered: the advert on screen, if any, answers its own caller.
        callback(false);
        return;
    }
    _RewardAdsCallback = std::move(callback);
    service.ShowRewarded(rewarded_video_id,
                         [self = engine::MakeWeak(this)](engine::AdvertShowResult result) {
                             if (RewardedAdController* controller = LiveTarget(self)) {
                                 controller->HandleShowResult(result);
                             }
                         });
}

void RewardedAdController::HandleShowResult(engine::AdvertShowResult result) {
    // Taken before the call: a caller may show the next advert from inside its callback.
    engine::Action<bool> callback = std::exchange(_RewardAdsCallback, engine::Action<bool>());
    switch (result) {
        case engine::AdvertShowResult::Failed:
            engine::Log::Warning("The ad failed to be shown.");
            callback(false);
            break;
        case engine::AdvertShowResult::Skipped:
            engine::Log::Info("The ad was skipped before reaching the end.");
            callback(false);
            break;
        case engine::AdvertShowResult::Finished:
            engine::Log::Info("The ad was successfully shown.");
            callback(true);
            break;
        default:
            _RewardAdsCallback = std::move(callback);  // not an outcome: nothing answered yet
            break;
    }
}
