// The hit effect of one tank kind: plays its particle effect and tells when it has finished, so
// the enemy side can reuse it.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class ParticleEffect;
}

class BoomParticle : public engine::Component {
  public:
    /// Plays the particle effect on this object (found on the first call).
    void Play();
    /// True once the effect has finished (also when there is none to play).
    [[nodiscard]] bool isStopped() const;

  private:
    engine::ParticleEffect* _particle = nullptr;
};
