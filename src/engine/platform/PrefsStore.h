// The preferences store: small int, float and string values by key that survive restarts
// and crashes (settings, stage stars), kept in one JSON file written through SafeFile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Signal.h"

namespace engine {

// Design: the values live in a sorted map in memory; the file is only read by Load() and only
// written by Save(). Auto-save writes after a change that really changes something, so an
// unchanged Set costs nothing; while an engine runs frames the write waits for the end of the
// frame (one Draw-phase hook), so the fifteen changes a screen makes at once cost one write.
// Without an engine it writes at once. Pending changes are written by Save(), by the hook, and
// when the store is destroyed. The file is
//   {"format":1,"values":{"key":{"int":5},"other":{"float":0.5},"s":{"string":"x"}}}
// with one key per line in sorted order. A file that exists but does not parse is never
// overwritten: it is kept aside and the last good copy ("<file>.bak") is used instead.
// A key holds one kind at a time; a Get of another kind answers the fallback. Main thread only.
class PrefsStore {
  public:
    enum class LoadStatus {
        Fresh,                // no file and no backup: nothing stored yet
        Loaded,               // the file was read
        RecoveredFromBackup,  // the file was damaged (kept aside) or missing; the backup was read
        DamagedStartedEmpty,  // what was there is damaged (kept aside) and nothing good is left
    };

    /// An in-memory store: Load() finds nothing and Save() writes nothing.
    PrefsStore();
    /// A store on `file` (not read until Load()); an empty path gives an in-memory store.
    explicit PrefsStore(std::filesystem::path file);
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;
    ~PrefsStore();

    /// Replaces every value in memory with what the file (or its backup) holds.
    LoadStatus Load();
    /// Writes every value to the file crash-safely; false (logged) when it could not.
    /// Always true for an in-memory store.
    [[nodiscard]] bool Save();

    /// The file's text for the values in memory, for a caller that writes it as part of a
    /// larger commit; MarkSaved then tells the store that text is on disk.
    [[nodiscard]] std::string FileText() const;
    /// Forgets the unsaved changes (their text was written by the caller) and any waiting save.
    void MarkSaved();

    /// When on (the default) every Set or Delete that changes something saves at once;
    /// turning it on saves changes made while it was off.
    void SetAutoSave(bool enabled);
    [[nodiscard]] bool AutoSave() const { return _autoSave; }

    /// The 32-bit int stored at `key`, or `fallback` when the key is missing or not an int.
    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
    /// Stores an int at `key`, replacing whatever kind was there.
    void SetInt(std::string_view key, int value);
    /// The float stored at `key`, or `fallback` when the key is missing or not a float.
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0) const;
    /// Stores a finite float at `key` (read back bit for bit); NaN and infinity are refused.
    void SetFloat(std::string_view key, float value);
    /// The string stored at `key`, or `fallback` when the key is missing or not a string.
    [[nodiscard]] std::string GetString(std::string_view key, std::string fallback = "") const;
    /// Stores UTF-8 text at `key`; text (or a key) that is not valid UTF-8 is refused.
    void SetString(std::string_view key, std::string_view value);

    /// True when `key` holds a value of any kind.
    [[nodiscard]] bool HasKey(std::string_view key) const;
    /// Removes `key` (nothing happens when it is missing).
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// The file this store reads and writes; empty for an in-memory store.
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    /// True when the store has no file and never writes.
    [[nodiscard]] bool InMemory() const { return _file.empty(); }
    /// True when some change has not been saved yet.
    [[nodiscard]] bool HasUnsavedChanges() const { return _dirty; }

    /// The store the game uses: the installed one, else the current engine's (given to it, or
    /// its own in-memory store, logged once); a process-wide one outside engines.
    [[nodiscard]] static PrefsStore& Instance();
    /// Installs `store` for every engine of the process (not owned; it must outlive its
    /// installation); nullptr uninstalls.
    static void SetInstance(PrefsStore* store);
    /// The installed store, or nullptr; unlike Instance() this never falls back.
    [[nodiscard]] static PrefsStore* Installed();

  private:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    void Put(std::string_view key, Value value);
    void Changed();
    /// Saves now when changes wait for the end of the frame (the hook's work).
    void SavePending();
    void CancelPendingHook();

    std::filesystem::path _file;
    Values _values;
    bool _autoSave = true;
    bool _dirty = false;
    ScopedConnection _frameHook;  // the Draw-phase hook that saves, when one waits
};

}  // namespace engine
