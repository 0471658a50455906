// One tank-sound player: plays a clip once and goes back to the object pool when it is done.
#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/resources/AudioClip.h"

class SoundBase : public engine::Component {
  public:
    /// The player's own audio player (set in its object template).
    engine::AudioSource* audiosource = nullptr;

    /// Stops the player and plays `clip` once, muted and loud as the interface effects are now.
    void SoundPlay(const std::shared_ptr<const engine::AudioClip>& clip);

  protected:
    /// A player that has stopped sounding returns its object to the pool.
    void Update() override;
};
