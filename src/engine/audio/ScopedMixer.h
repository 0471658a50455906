// Installs a fresh HeadlessMixer for as long as it lives (tests, tools, headless runs), then
// puts back the mixer that was installed before.
#pragma once

#include "engine/audio/HeadlessMixer.h"

namespace engine {

class ScopedMixer {
  public:
    ScopedMixer();
    ~ScopedMixer();
    ScopedMixer(const ScopedMixer&) = delete;
    ScopedMixer& operator=(const ScopedMixer&) = delete;

    /// The installed mixer, owned by this object.
    [[nodiscard]] HeadlessMixer& Get() { return _mixer; }

  private:
    HeadlessMixer _mixer;
    Mixer* _previous;
};

}  // namespace engine
