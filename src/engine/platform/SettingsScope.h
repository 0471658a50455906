// Installs a set of settings for as long as it lives (tests, tools), then puts back the set
// that was installed before.
#pragma once

#include "engine/platform/Settings.h"

namespace engine {

class SettingsScope {
  public:
    /// Installs an empty set; fill it through Values().
    SettingsScope();
    /// Reinstalls the set that was installed before (or none).
    ~SettingsScope();
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

    /// The installed set, owned by this object.
    [[nodiscard]] Settings& Values() { return _settings; }

  private:
    Settings _settings;
    Settings* _previous;
};

}  // namespace engine
