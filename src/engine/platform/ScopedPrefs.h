// Installs a preferences store for as long as it lives (tests, tools), then puts back the one
// that was installed before.
#pragma once

#include <filesystem>

#include "engine/platform/PrefsStore.h"

namespace engine {

class ScopedPrefs {
  public:
    /// Installs a fresh in-memory store that never writes.
    ScopedPrefs();
    /// Installs a store on `file` and loads it at once (Status() tells what was found).
    explicit ScopedPrefs(std::filesystem::path file);
    /// Reinstalls the store that was installed before (or none).
    ~ScopedPrefs();
    ScopedPrefs(const ScopedPrefs&) = delete;
    ScopedPrefs& operator=(const ScopedPrefs&) = delete;

    /// The installed store, owned by this object.
    [[nodiscard]] PrefsStore& Store() { return _store; }
    /// What Load() found when the store was installed (Fresh for an in-memory store).
    [[nodiscard]] PrefsStore::LoadStatus Status() const { return _status; }

  private:
    PrefsStore _store;
    PrefsStore* _previous;
    PrefsStore::LoadStatus _status;
};

}  // namespace engine
