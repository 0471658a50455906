// What the player must be told about their saves (a write that failed, a damaged record, a save
// from a newer version), queued by the player records and shown by the game's popups.
#pragma once

#include <deque>
#include <optional>
#include <string>

class SaveNotices {
  public:
    static constexpr const char* kWriteFailed =
        "Your progress could not be saved: the storage may be full or read-only. It is kept "
        "and saving is tried again.";
    static constexpr const char* kNewerVersion =
        "These saves come from a newer version of the game. They are left untouched, and "
        "progress made now is not saved.";

    /// Queues `text`, unless it is already waiting.
    static void Add(std::string text);
    /// The oldest waiting notice, removed from the queue; nullopt when none waits.
    [[nodiscard]] static std::optional<std::string> Take();
    /// True when a notice waits.
    [[nodiscard]] static bool Waiting() { return !_waiting.empty(); }
    /// Forgets every waiting notice.
    static void Clear();

  private:
    static inline std::deque<std::string> _waiting;
};
