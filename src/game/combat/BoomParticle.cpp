// A hit effect that the enemy side plays and reuses once it has stopped.
#include "game/combat/BoomParticle.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"

MB_REGISTER_COMPONENT(BoomParticle);

void BoomParticle::Play() {
    if (_particle == nullptr) {
        _particle = GetComponent<engine::ParticleEffect>();
    }
    if (_particle != nullptr && _particle->IsActiveAndEnabled()) {
        _particle->Play();
    }
}

bool BoomParticle::isStopped() const {
    return _particle == nullptr || _particle->IsStopped();
}
