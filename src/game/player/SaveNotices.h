// What the player must be told about their saves (a write that failed, a damaged record, a save
// from a newer version), queued by the player records and shown by the game's popups. The queue
// belongs to the running engine (a process-wide one outside engines), so notices never carry
// over into the next game.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

class DataTable;

/// One notice: the key of its text in the "Localization" table, and the save it is about.
struct SaveNotice {
    std::string key;
    std::string file;  // "{0}" in the text: the save's file name; empty when about no one file

    /// The text to show: the table's text for the key with "{0}" as the file. Without a table or
    /// a text for the key (the tables may be what failed to load) the built-in English text.
    [[nodiscard]] std::string Text(const DataTable* tables) const;
    /// The built-in English text of `key` (the same as the table's), "{0}" left as it is; empty
    /// for a key that is not a save notice.
    [[nodiscard]] static std::string_view BuiltIn(std::string_view key);

    bool operator==(const SaveNotice&) const = default;
};

class SaveNotices {
  public:
    /// Saves could not be written; the progress is kept and the write tried again.
    static constexpr std::string_view kWriteFailed = "SaveWriteFailed";
    /// The saves come from a newer version and are left untouched.
    static constexpr std::string_view kNewerVersion = "SaveNewerVersion";
    /// A damaged save ({0}) was restored from its previous copy.
    static constexpr std::string_view kRestored = "SaveRestored";
    /// A damaged save ({0}) could not be read and starts again; the damaged file is kept.
    static constexpr std::string_view kReset = "SaveReset";

    /// Queues the notice `key` about `file`, unless the same notice is already waiting.
    static void Add(std::string_view key, std::string file = {});
    /// The oldest waiting notice, removed from the queue; nullopt when none waits.
    [[nodiscard]] static std::optional<SaveNotice> Take();
    /// True when a notice waits.
    [[nodiscard]] static bool Waiting() { return !Queue().empty(); }
    /// Forgets every waiting notice.
    static void Clear();

  private:
    [[nodiscard]] static std::deque<SaveNotice>& Queue();
};
