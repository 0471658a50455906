// The platform's advert services as the game sees them: rewarded videos and full-screen
// interstitials. The game reaches the one in use through AdvertService::Instance().
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// How a shown advert ended.
enum class AdvertShowResult { Failed, Skipped, Finished };

/// What an interstitial reports while it loads and shows; each runs on the main thread.
struct InterstitialHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string& reason)> failedToLoad;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

class AdvertService {
  public:
    AdvertService() = default;
    virtual ~AdvertService() = default;
    AdvertService(const AdvertService&) = delete;
    AdvertService& operator=(const AdvertService&) = delete;

    /// Starts the rewarded-video service for the store's game identifier.
    virtual void InitializeRewarded(std::string_view gameId) = 0;
    /// True when a rewarded video for `placement` can be shown now.
    [[nodiscard]] virtual bool IsRewardedReady(std::string_view placement) const = 0;
    /// Shows a rewarded video. `onResult` runs exactly once, on the main thread, after the
    /// advert has closed (Failed when it could not be shown at all).
    virtual void ShowRewarded(std::string_view placement,
                              std::function<void(AdvertShowResult)> onResult) = 0;

    /// Starts the interstitial service; `onInitialized` runs on the main thread when it is up.
    virtual void InitializeInterstitial(std::function<void()> onInitialized) = 0;
    /// Starts loading an interstitial for the advert unit `unitId`, replacing any earlier one
    /// (whose handlers are dropped). The handlers report this one's life.
    virtual void LoadInterstitial(std::string_view unitId, InterstitialHandlers handlers) = 0;
    /// True when the interstitial has loaded and has not been shown yet.
    [[nodiscard]] virtual bool IsInterstitialLoaded() const = 0;
    /// Shows the loaded interstitial; nothing when none is loaded.
    virtual void ShowInterstitial() = 0;

    /// The service in use: the installed one, else the current engine's (given to it, or its
    /// own built-in local provider made on first use); a process-wide one when no engine runs.
    [[nodiscard]] static AdvertService& Instance();
    /// Installs `service` for every engine of the process (not owned; it must outlive its
    /// installation); nullptr uninstalls.
    static void SetInstance(AdvertService* service);
};

}  // namespace engine
