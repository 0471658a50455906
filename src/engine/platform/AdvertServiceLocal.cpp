// The local advert overlay: countdown, skip, chosen outcomes and deferred results.
#include "engine/platform/AdvertServiceLocal.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Simulates adverts with one overlay shared by rewarded and interstitial adverts. Showing an
// advert goes through Open, which fills the overlay and arms the frame hook; Step then runs the
// countdown or applies the chosen outcome, and Close clears the overlay before it calls a handler.
// Failures and load results go through the hook's Later instead. An interstitial must be loaded
// before each show, and a generation number drops callbacks that belong to a replaced load.
std::uint64_t FrameNow() {
    return Engine::HasCurrent() ? Engine::Current().GetTime().FrameCount() : 0;
}

}  // namespace

AdvertServiceLocal::AdvertServiceLocal() : _hook([this] { return Step(); }) {}

AdvertServiceLocal::~AdvertServiceLocal() = default;

void AdvertServiceLocal::InitializeRewarded(std::string_view) {
    _rewardedInitialized = true;
}

// The visibility test covers both kinds, so an interstitial on screen also makes rewarded adverts
// not ready.
bool AdvertServiceLocal::IsRewardedReady(std::string_view) const {
    return _rewardedInitialized && _rewardedReady && !_overlay.visible;
}

void AdvertServiceLocal::ShowRewarded(std::string_view placement,
                                      std::function<void(AdvertShowResult)> onResult) {
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
    if (!onResult) {
        onResult = [](AdvertShowResult) {};
    }
    if (!IsRewardedReady(placement) || _nextOutcome == AdvertShowResult::Failed) {
        // The chosen outcome is used up even when the advert was merely not ready, so it cannot
        // leak into a later show.
        _nextOutcome.reset();
        _hook.Later([onResult = std::move(onResult)] { onResult(AdvertShowResult::Failed); });
        return;
    }
    _onRewardedResult = std::move(onResult);
    Open(Kind::Rewarded, std::string(placement));
}

void AdvertServiceLocal::InitializeInterstitial(std::function<void()> onInitialized) {
    if (onInitialized) {
        _hook.Later(std::move(onInitialized));
    }
}

void AdvertServiceLocal::LoadInterstitial(std::string_view, InterstitialHandlers handlers) {
    _interstitial = std::move(handlers);
    _interstitialLoaded = false;
    // Each load takes a new number. After two loads in a row the callbacks hold 1 and 2 while the
    // member is 2, so the first returns and only the second reports.
    const std::uint64_t generation = ++_interstitialGeneration;
    _hook.Later([this, generation] {
        if (generation != _interstitialGeneration) {
            return;  // replaced by a later load
        }
        if (_interstitialLoads) {
            // Set before the handler runs, so the handler may show the interstitial at once.
            _interstitialLoaded = true;
            if (_interstitial.loaded) {
                _interstitial.loaded();
            }
        } else if (_interstitial.failedToLoad) {
            _interstitial.failedToLoad("no advert to show");
        }
    });
}

bool AdvertServiceLocal::IsInterstitialLoaded() const {
    return _interstitialLoaded;
}

void AdvertServiceLocal::ShowInterstitial() {
    if (!_interstitialLoaded || _overlay.visible) {
        return;
    }
    _interstitialLoaded = false;  // an interstitial plays once
    const std::uint64_t generation = _interstitialGeneration;
    _hook.Later([this, generation] {
        if (generation == _interstitialGeneration && _interstitial.opened) {
            _interstitial.opened();
        }
    });
    Open(Kind::Interstitial, "interstitial");
}

void AdvertServiceLocal::PressSkip() {
    if (_overlay.visible) {
        Close(AdvertShowResult::Skipped);
    }
}

void AdvertServiceLocal::Open(Kind kind, std::string placement) {
    _overlay = Overlay{true, kind, std::move(placement), kAdvertSeconds};
    // Moving the choice out makes it apply to this advert only; the next one runs its countdown
    // unless a new choice is made.
    _shownOutcome = std::exchange(_nextOutcome, std::nullopt);
    _shownFrame = FrameNow();
    if (!_hook.Arm()) {
        Log::Warning("AdvertServiceLocal: no frame loop runs, so the advert cannot play");
        Close(AdvertShowResult::Failed);
    }
}

void AdvertServiceLocal::Close(AdvertShowResult result) {
    const Kind kind = _overlay.kind;
    // Cleared before any handler runs, so a handler sees no advert on screen and may show another.
    _overlay = Overlay{};
    _shownOutcome.reset();
    if (kind == Kind::Rewarded) {
        // The member is emptied before the call, so a handler that shows the next rewarded advert
        // can store its callback there.
        if (auto onResult = std::exchange(_onRewardedResult, {})) {
            onResult(result);
        }
    } else if (auto closed = _interstitial.closed) {
        closed();  // a copy: the handler may load the next interstitial
    }
}

bool AdvertServiceLocal::Step() {
    // The frame in which the advert was shown does not count. Without an engine FrameNow gives 0,
    // which is never greater, so Engine::Current() is not reached.
    if (_overlay.visible && FrameNow() > _shownFrame) {
        if (_shownOutcome) {
            Close(*_shownOutcome);
        } else {
            _overlay.remainingSeconds -= Engine::Current().GetTime().UnscaledDeltaTime();
            if (_overlay.remainingSeconds <= 0) {
                Close(AdvertShowResult::Finished);
            }
        }
    }
    // Read after Close: if a handler has just opened another advert, this is true again.
    return _overlay.visible;
}

}  // namespace engine
