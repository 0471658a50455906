// Interstitial adverts over the platform's advert service.
#include "game/app/InterstitialAdController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Weak.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/LiveTarget.h"

// Keeps an interstitial requested in advance and reports back to whoever showed it. Start makes
// the first request, and each close makes the next, so the cycle runs on the provider's events.
// ShowInterstitial parks the caller's callback in a member until the closed event takes it out and
// runs it; the other events are only logged.
MB_REGISTER_COMPONENT(InterstitialAdController);

namespace {

// Handlers reach the controller only while it exists.
template <class Method, class... Args>
auto Forward(engine::Weak<InterstitialAdController> self, Method method) {
    // The weak handle is copied into the handler, so an event that arrives after the controller is
    // gone finds no target and is dropped.
    return [self, method](Args... args) {
        if (InterstitialAdController* controller = LiveTarget(self)) {
            (controller->*method)(args...);
        }
    };
}

}  // namespace

void InterstitialAdController::Start() {
    // Its completion is not awaited: the first load may start before it.
    engine::AdvertService::Instance().InitializeInterstitial(
        [] { engine::Log::Info("Interstitial adverts initialised"); });
    RequestInterstitial();
}

void InterstitialAdController::RequestInterstitial() {
    const auto self = engine::MakeWeak(this);
    engine::InterstitialHandlers handlers;
    handlers.loaded = Forward(self, &InterstitialAdController::HandleOnAdLoaded);
    // Args cannot be deduced from the method pointer, so it is spelled out here; the handlers
    // without parameters leave it empty.
    handlers.failedToLoad =
        Forward<void (InterstitialAdController::*)(const std::string&), const std::string&>(
            self, &InterstitialAdController::HandleOnAdFailedToLoad);
    handlers.opened = Forward(self, &InterstitialAdController::HandleOnAdOpened);
    handlers.closed = Forward(self, &InterstitialAdController::HandleOnAdClosed);
    handlers.leftApplication =
        Forward(self, &InterstitialAdController::HandleOnAdLeavingApplication);
    ++interstitial;
    engine::AdvertService::Instance().LoadInterstitial(
        engine::Settings::Instance().Get("ads_interstitial_unit_id"), std::move(handlers));
}

void InterstitialAdController::ShowInterstitial(engine::Action<bool> callback) {
    engine::AdvertService& service = engine::AdvertService::Instance();
    if (!service.IsInterstitialLoaded()) {
        callback(false);
        return;
    }
    // Stored before the advert is shown, so it is in place however soon the closed event comes.
    _InterstitialCallback = std::move(callback);
    service.ShowInterstitial();
}

void InterstitialAdController::HandleOnAdLoaded() {
    engine::Log::Info("HandleAdLoaded event received");
}

void InterstitialAdController::HandleOnAdFailedToLoad(const std::string& reason) {
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + reason);
}

void InterstitialAdController::HandleOnAdOpened() {
    engine::Log::Info("HandleAdOpened event received");
}

void InterstitialAdController::HandleOnAdClosed() {
    engine::Log::Info("HandleAdClosed event received");
    // Requested before the callback runs, so the next load is already under way when the caller
    // carries on.
    RequestInterstitial();
    if (_InterstitialCallback.IsBound()) {
        // The member is emptied before the call: the callback may itself call ShowInterstitial and
        // store a new one, and a repeated closed event does not run the old one twice.
        std::exchange(_InterstitialCallback, engine::Action<bool>())(true);
    }
}

void InterstitialAdController::HandleOnAdLeavingApplication() {
    engine::Log::Info("HandleAdLeavingApplication event received");
}
