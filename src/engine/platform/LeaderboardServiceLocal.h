// The local leaderboard: boards kept in "leaderboard.json" in the data folder, the local
// player's best score on each, and a sign-in whose outcome can be chosen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/LeaderboardService.h"
#include "engine/platform/ServiceFrameHook.h"

namespace engine {

// Design: the boards are read from the file on first use and written through SafeFile after
// every report that changes them. A file that does not parse is kept aside and its last good
// copy used, as the preferences store does. ShowBoard fills BoardView() for the presentation.
class LeaderboardServiceLocal : public LeaderboardService {
  public:
    static constexpr const char* kFileName = "leaderboard.json";
    /// The name the local player has on the boards.
    static constexpr const char* kPlayerName = "Player";

    struct Entry {
        std::string player;
        std::int64_t score = 0;
    };
    /// The board screen as the presentation draws it.
    struct View {
        bool visible = false;
        std::string boardId;
        std::vector<Entry> entries;  // best first
    };

    /// Boards in `file`; empty: "leaderboard.json" in the data folder in use when first needed.
    explicit LeaderboardServiceLocal(std::filesystem::path file = {});

    void Initialize(const LeaderboardConfig& config) override;
    void SetDebugLog(bool enabled) override { _debugLog = enabled; }
    void Activate() override { _active = true; }
    [[nodiscard]] bool IsSignedIn() const override { return _signedIn; }
    void SignIn(std::function<void(bool success)> done) override;
    /// Keeps the better of `score` and the player's stored score; fails when signed out.
    void ReportScore(std::int64_t score, std::string_view boardId,
                     std::function<void(bool success)> done) override;
    /// Shows the board; refused (logged) when signed out.
    void ShowBoard(std::string_view boardId) override;

    /// Makes sign-in fail (false) or succeed (true, the default).
    void SetSignInSucceeds(bool succeeds) { _signInSucceeds = succeeds; }
    /// Signs the player out (tests, a settings screen).
    void SignOut() { _signedIn = false; }
    [[nodiscard]] bool Initialized() const { return _initialized; }
    [[nodiscard]] bool Active() const { return _active; }
    [[nodiscard]] const View& BoardView() const { return _view; }
    void CloseBoard() { _view = View{}; }
    /// The entries of `boardId`, best first (empty for an unknown board).
    [[nodiscard]] std::vector<Entry> Entries(std::string_view boardId);

  private:
    void Debug(const std::string& message) const;
    [[nodiscard]] std::filesystem::path File() const;
    void EnsureLoaded();
    [[nodiscard]] bool Save();

    ServiceFrameHook _hook;
    std::filesystem::path _file;
    std::map<std::string, std::vector<Entry>, std::less<>> _boards;
    View _view;
    bool _loaded = false;
    bool _initialized = false;
    bool _active = false;
    bool _debugLog = false;
    bool _signedIn = false;
    bool _signInSucceeds = true;
};

}  // namespace engine
