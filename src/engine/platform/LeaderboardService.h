// The platform's game-services leaderboard as the game sees it: player sign-in, score reports
// and the board screen. The game reaches the one in use through LeaderboardService::Instance().
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

/// The client configuration; the defaults ask for nothing beyond sign-in and scores.
struct LeaderboardConfig {
    bool requestEmail = false;
    bool enableSavedGames = false;
};

class LeaderboardService {
  public:
    LeaderboardService() = default;
    virtual ~LeaderboardService() = default;
    LeaderboardService(const LeaderboardService&) = delete;
    LeaderboardService& operator=(const LeaderboardService&) = delete;

    virtual void Initialize(const LeaderboardConfig& config) = 0;
    /// Turns the service's own diagnostic log lines on or off.
    virtual void SetDebugLog(bool enabled) = 0;
    /// Makes this service the app's active social platform.
    virtual void Activate() = 0;

    [[nodiscard]] virtual bool IsSignedIn() const = 0;
    /// Signs the local player in; `done(success)` runs once, later, on the main thread.
    virtual void SignIn(std::function<void(bool success)> done) = 0;
    /// Reports `score` to the board `boardId`; `done(success)` runs once, later, on the main
    /// thread (it may be empty).
    virtual void ReportScore(std::int64_t score, std::string_view boardId,
                             std::function<void(bool success)> done) = 0;
    /// Opens the service's screen of the board `boardId` (signed-in players only).
    virtual void ShowBoard(std::string_view boardId) = 0;

    /// The service in use: the installed one, else the current engine's (given to it, or its
    /// own built-in local provider made on first use); a process-wide one when no engine runs.
    [[nodiscard]] static LeaderboardService& Instance();
    /// Installs `service` for every engine of the process (not owned; it must outlive its
    /// installation); nullptr uninstalls.
    static void SetInstance(LeaderboardService* service);
};

}  // namespace engine
