// The queue of save notices and their texts.
#include "game/player/SaveNotices.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "engine/core/CurrentService.h"
#include "engine/text/StringFormat.h"
#include "game/data/DataTable.h"

namespace {

// The English texts of the "Localization" table, for a start whose tables did not load.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kBuiltIn{{
    {SaveNotices::kWriteFailed,
     "Your progress could not be saved: the storage may be full or read-only. It is kept and "
     "saving is tried again."},
    {SaveNotices::kNewerVersion,
     "These saves come from a newer version of the game. They are left untouched, and progress "
     "made now is not saved."},
    {SaveNotices::kRestored, "A damaged save ({0}) was restored from its previous copy."},
    {SaveNotices::kReset,
     "A damaged save ({0}) could not be read and starts again; the damaged file is kept."},
}};

}  // namespace

// An unknown key gives an empty view. The views point at string literals, so they stay valid for
// the whole run.
std::string_view SaveNotice::BuiltIn(std::string_view key) {
    for (const auto& [known, text] : kBuiltIn) {
        if (known == key) {
            return text;
        }
    }
    return {};
}

// The built-in text steps in both when there are no tables and when they give an empty text. The
// file name then fills {0}: "A damaged save (ShopData.bin) was restored from its previous copy."
std::string SaveNotice::Text(const DataTable* tables) const {
    std::string text = tables != nullptr ? tables->GetText(key) : std::string();
    if (text.empty()) {
        text = std::string(BuiltIn(key));
    }
    return engine::Format(text, file);
}

std::deque<SaveNotice>& SaveNotices::Queue() {
    using Notices = std::deque<SaveNotice>;
    return engine::CurrentService<Notices>(
        nullptr, [] { return std::make_unique<Notices>(); },
        []() -> Notices& {
            static Notices outsideEngines;
            return outsideEngines;
        });
}

// A notice equal to one still waiting is dropped, so repeated write failures show once. Restored
// notices for two different files both wait. Once taken, the same notice can be queued again.
void SaveNotices::Add(std::string_view key, std::string file) {
    SaveNotice notice{std::string(key), std::move(file)};
    std::deque<SaveNotice>& waiting = Queue();
    if (std::find(waiting.begin(), waiting.end(), notice) == waiting.end()) {
        waiting.push_back(std::move(notice));
    }
}

std::optional<SaveNotice> SaveNotices::Take() {
    std::deque<SaveNotice>& waiting = Queue();
    if (waiting.empty()) {
        return std::nullopt;
    }
    // Oldest first. The notice is moved out before pop_front destroys its place in the queue.
    SaveNotice notice = std::move(waiting.front());
    waiting.pop_front();
    return notice;
}

void SaveNotices::Clear() {
    Queue().clear();
}
