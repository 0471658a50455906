// The local leaderboard's file, sign-in and board screen.
#include "engine/platform/LeaderboardServiceLocal.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SafeFile.h"

namespace engine {
namespace {

// Keeps leaderboards in memory and mirrors them to a JSON file. EnsureLoaded fills the boards
// once, before the first read or report, and ReportScore changes them and calls Save. Sign-in and
// report callbacks go through the frame hook, so they run after the call that asked for them.
// Reports and the board screen need a signed-in player, while Entries does not. ParseBoards
// accepts only what has the format number that Save writes.
constexpr int kFormat = 1;

using Boards = std::map<std::string, std::vector<LeaderboardServiceLocal::Entry>, std::less<>>;

// The boards of a file's text; nullopt when it is not a board file of this format.
std::optional<Boards> ParseBoards(const std::string& text) {
    // With exceptions turned off, bad text gives a discarded value, which the next test catches.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    // The object test must come before value(), which throws on other types. A missing format
    // reads as 0 and is refused.
    if (json.is_discarded() || !json.is_object() || json.value("format", 0) != kFormat) {
        return std::nullopt;
    }
    const auto boards = json.find("boards");
    if (boards == json.end() || !boards->is_object()) {
        return std::nullopt;
    }
    Boards parsed;
    for (const auto& [id, entries] : boards->items()) {
        if (!entries.is_array()) {
            return std::nullopt;
        }
        auto& board = parsed[id];
        for (const auto& entry : entries) {
            // On a value that is not an object find returns end(), so these lookups may come
            // before the is_object() test.
            const auto player = entry.find("player");
            const auto score = entry.find("score");
            if (!entry.is_object() || player == entry.end() || !player->is_string() ||
                score == entry.end() || !score->is_number_integer()) {
                // One bad entry refuses the whole text, so a partly read board is never used.
                return std::nullopt;
            }
            board.push_back({player->get<std::string>(), score->get<std::int64_t>()});
        }
    }
    return parsed;
}

void SortBest(std::vector<LeaderboardServiceLocal::Entry>& entries) {
    // Stable, so equal scores keep their order: A 50, B 70, C 50 becomes B, A, C.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.score > b.score; });
}

}  // namespace

LeaderboardServiceLocal::LeaderboardServiceLocal(std::filesystem::path file)
    : _file(std::move(file)) {}

void LeaderboardServiceLocal::Initialize(const LeaderboardConfig&) {
    _initialized = true;
}

void LeaderboardServiceLocal::SignIn(std::function<void(bool success)> done) {
    _hook.Later([this, done = std::move(done)] {
        // Read when the hook runs, not when SignIn is called, so a SetSignInSucceeds in between
        // still counts.
        _signedIn = _signInSucceeds;
        Debug(_signedIn ? "signed in" : "sign-in refused");
        if (done) {
            done(_signedIn);
        }
    });
}

void LeaderboardServiceLocal::ReportScore(std::int64_t score, std::string_view boardId,
                                          std::function<void(bool success)> done) {
    bool success = false;
    if (!_signedIn) {
        Debug("score not reported: signed out");
    } else {
        // Must come before the change: otherwise Save would write the new score alone over the
        // boards already in the file.
        EnsureLoaded();
        // Creates an empty board for an id seen for the first time.
        auto& board = _boards[std::string(boardId)];
        auto mine = std::find_if(board.begin(), board.end(),
                                 [](const Entry& entry) { return entry.player == kPlayerName; });
        if (mine == board.end()) {
            board.push_back({kPlayerName, score});
            success = Save();
        } else if (score > mine->score) {
            mine->score = score;
            success = Save();
        } else {
            success = true;  // the board keeps the better score
        }
        // Runs after Save, so the file can hold the older order; EnsureLoaded sorts again when it
        // reads.
        SortBest(board);
    }
    // The outcome is already settled here; only the callback waits for the hook.
    _hook.Later([done = std::move(done), success] {
        if (done) {
            done(success);
        }
    });
}

void LeaderboardServiceLocal::ShowBoard(std::string_view boardId) {
    if (!_signedIn) {
        Log::Warning("LeaderboardServiceLocal: the board is not shown: the player is signed out");
        return;
    }
    // A copy of the entries: a report made while the board is open shows only after the next
    // ShowBoard.
    _view = View{true, std::string(boardId), Entries(boardId)};
    Debug("board shown");
}

std::vector<LeaderboardServiceLocal::Entry> LeaderboardServiceLocal::Entries(
    std::string_view boardId) {
    EnsureLoaded();
    // The map's transparent comparison takes the view without building a string, and find, unlike
    // operator[], adds no board for an unknown id.
    const auto found = _boards.find(boardId);
    return found == _boards.end() ? std::vector<Entry>{} : found->second;
}

void LeaderboardServiceLocal::Debug(const std::string& message) const {
    if (_debugLog) {
        Log::Info("LeaderboardServiceLocal: " + message);
    }
}

std::filesystem::path LeaderboardServiceLocal::File() const {
    if (!_file.empty()) {
        return _file;
    }
    const std::filesystem::path& folder = DataFolder::Path();
    // An empty path means there is nowhere to store: EnsureLoaded then starts with no boards and
    // Save returns false, which a report that changes a board passes to its callback.
    return folder.empty() ? std::filesystem::path() : folder / kFileName;
}

void LeaderboardServiceLocal::EnsureLoaded() {
    if (_loaded) {
        return;
    }
    // Set before reading, so a missing or bad file is tried once and not on every call.
    _loaded = true;
    const std::filesystem::path file = File();
    if (file.empty()) {
        return;
    }
    // The main file comes first; the backup is tried only when that one is missing, unreadable or
    // refused by ParseBoards.
    for (const std::filesystem::path& candidate : {file, SafeFile::BackupOf(file)}) {
        std::error_code error;
        // The error_code form does not throw; a failed check counts as a missing file.
        if (!std::filesystem::exists(candidate, error)) {
            continue;
        }
        const std::optional<std::string> text = SafeFile::ReadText(candidate);
        if (text) {
            if (auto boards = ParseBoards(*text)) {
                _boards = std::move(*boards);
                for (auto& [id, entries] : _boards) {
                    SortBest(entries);
                }
                return;
            }
        }
        Log::Warning("LeaderboardServiceLocal: \"" + candidate.string() +
                     "\" is not a board file; it is kept aside");
        (void)SafeFile::KeepAside(candidate);
    }
}

bool LeaderboardServiceLocal::Save() {
    const std::filesystem::path file = File();
    if (file.empty()) {
        return false;
    }
    nlohmann::json boards = nlohmann::json::object();
    for (const auto& [id, entries] : _boards) {
        // Starts as an array because a default json value is null: a board without entries must be
        // written as [], or ParseBoards would refuse the file.
        nlohmann::json list = nlohmann::json::array();
        for (const Entry& entry : entries) {
            list.push_back({{"player", entry.player}, {"score", entry.score}});
        }
        boards[id] = std::move(list);
    }
    const nlohmann::json document = {{"format", kFormat}, {"boards", std::move(boards)}};
    return SafeFile::Write(file, document.dump(1));
}

}  // namespace engine
