// The local advert provider: a full-screen advert overlay with a countdown and a skip button,
// whose state the presentation draws and whose outcome tests can choose.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/AdvertService.h"
#include "engine/platform/ServiceFrameHook.h"

namespace engine {

// Design: showing an advert puts up the overlay; every frame the countdown runs down in real
// time (adverts play on while the game is paused); reaching zero finishes the advert, the skip
// button skips it. Either way the overlay closes first and then the result is reported, in the
// same frame. Results that do not come from the overlay (failures, loads) are delivered in the
// next frame's input step, never inside the call that caused them, as a real service does.
// A chosen outcome (SetNextOutcome) ends the next advert in the frame after it was shown.
class AdvertServiceLocal : public AdvertService {
  public:
    /// Length of an advert's countdown, in real seconds.
    static constexpr float kAdvertSeconds = 5.0f;

    enum class Kind { Rewarded, Interstitial };
    /// What the presentation draws while an advert is on screen.
    struct Overlay {
        bool visible = false;
        Kind kind = Kind::Rewarded;
        std::string placement;
        float remainingSeconds = 0;
    };

    AdvertServiceLocal();
    ~AdvertServiceLocal() override;

    void InitializeRewarded(std::string_view gameId) override;
    [[nodiscard]] bool IsRewardedReady(std::string_view placement) const override;
    void ShowRewarded(std::string_view placement,
                      std::function<void(AdvertShowResult)> onResult) override;
    void InitializeInterstitial(std::function<void()> onInitialized) override;
    void LoadInterstitial(std::string_view unitId, InterstitialHandlers handlers) override;
    [[nodiscard]] bool IsInterstitialLoaded() const override;
    void ShowInterstitial() override;

    /// The overlay's state, for the presentation.
    [[nodiscard]] const Overlay& GetOverlay() const { return _overlay; }
    /// The overlay's skip button: ends the advert on screen as skipped.
    void PressSkip();

    /// Puts rewarded videos in the "not ready" state (false) or back (true, the default).
    void SetRewardedReady(bool ready) { _rewardedReady = ready; }
    /// Makes interstitial loads fail (false) or succeed (true, the default).
    void SetInterstitialLoads(bool loads) { _interstitialLoads = loads; }
    /// The next advert shown ends with `outcome` in the following frame instead of running its
    /// countdown (Failed: it never appears). Nullopt goes back to the countdown.
    void SetNextOutcome(std::optional<AdvertShowResult> outcome) { _nextOutcome = outcome; }

  private:
    bool Step();
    void Open(Kind kind, std::string placement);
    void Close(AdvertShowResult result);

    ServiceFrameHook _hook;
    Overlay _overlay;
    std::optional<AdvertShowResult> _nextOutcome;
    std::optional<AdvertShowResult> _shownOutcome;
    std::uint64_t _shownFrame = 0;
    std::function<void(AdvertShowResult)> _onRewardedResult;
    InterstitialHandlers _interstitial;
    std::uint64_t _interstitialGeneration = 0;
    bool _rewardedInitialized = false;
    bool _rewardedReady = true;
    bool _interstitialLoads = true;
    bool _interstitialLoaded = false;
};

}  // namespace engine
