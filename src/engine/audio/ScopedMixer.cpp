// Installing and restoring a headless mixer.
#include "engine/audio/ScopedMixer.h"

namespace engine {

ScopedMixer::ScopedMixer() : _previous(Mixer::Installed()) {
    Mixer::SetInstance(&_mixer);
}

ScopedMixer::~ScopedMixer() {
    Mixer::SetInstance(_previous);
}

}  // namespace engine
