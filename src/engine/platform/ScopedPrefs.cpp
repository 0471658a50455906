// Installing and restoring the preferences store around a scope.
#include "engine/platform/ScopedPrefs.h"

#include <utility>

namespace engine {

ScopedPrefs::ScopedPrefs() : ScopedPrefs(std::filesystem::path()) {}

ScopedPrefs::ScopedPrefs(std::filesystem::path file)
    : _store(std::move(file)), _previous(PrefsStore::Installed()), _status(_store.Load()) {
    PrefsStore::SetInstance(&_store);
}

ScopedPrefs::~ScopedPrefs() {
    PrefsStore::SetInstance(_previous);
}

}  // namespace engine
