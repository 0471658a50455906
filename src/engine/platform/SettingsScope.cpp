// Scoped installation of settings.
#include "engine/platform/SettingsScope.h"

namespace engine {

SettingsScope::SettingsScope() : _previous(Settings::Installed()) {
    Settings::SetInstance(&_settings);
}

SettingsScope::~SettingsScope() {
    Settings::SetInstance(_previous);
}

}  // namespace engine
