// A particle effect: emits sprites from its object for a duration (once or looping), moves and
// ages them, and keeps the live ones in a list the renderer draws.
//
// A cycle lasts `duration` scaled seconds: `burstCount` particles leave at its start and
// `rateOverTime` per second during it. After the cycle a looping effect starts the next one; a
// non-looping one stops emitting, and is stopped once its last particle has died. Stop() ends
// emission at once (live particles finish their lives) or also clears them. Particles live in
// the object's local space. Every random draw comes from the effect's own engine::Random,
// seeded from `randomSeed` (or, when that is 0, from the engine's fixed sequence of effect
// seeds), so a run is the same every time and effects never disturb the game's own draws.
// Switching the object off clears the effect; with `playOnAwake` it plays on each switching on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

class Sprite;

struct Particle {
    Vec3 position;            // local units of the effect's object
    Vec3 velocity;            // local units per second
    float rotation = 0;       // degrees about z
    float rotationSpeed = 0;  // degrees per second
    float size = 1;           // now, local units
    float startSize = 1;
    Color color;         // now
    float age = 0;       // seconds
    float lifetime = 1;  // seconds
};

enum class ParticleStop { StopEmitting, StopEmittingAndClear };

class ParticleEffect : public Component, private AnimationSystem::Member {
  public:
    // Settings, set in files under the same names. Ranges are [min, max] and drawn uniformly.
    float duration = 1;  // seconds per cycle
    bool loop = false;
    bool playOnAwake = true;
    int maxParticles = 1000;   // emission pauses while this many live
    float rateOverTime = 10;   // particles per second during a cycle
    int burstCount = 0;        // particles at the start of every cycle
    Vec2 startLifetime{1, 1};  // seconds
    Vec2 startSpeed{1, 1};     // local units per second
    Vec2 startSize{1, 1};      // local units
    Vec2 startRotation{0, 0};  // degrees
    Vec2 rotationSpeed{0, 0};  // degrees per second
    Color startColor = Color::White();
    std::vector<Color> colorOverLifetime;  // multiplies startColor; keys spread evenly over life
    std::vector<float> sizeOverLifetime;   // multiplies the start size; keys spread likewise
    Vec2 direction{0, 1};                  // centre of the emission cone
    float spreadAngle = 360;               // degrees: the cone's full width (360: all ways)
    float shapeRadius = 0;                 // particles start in a disc of this radius
    Vec2 gravity{0, 0};                    // local units per second squared
    std::shared_ptr<const Sprite> sprite;
    std::uint32_t randomSeed = 0;

    /// Starts a cycle; nothing changes while already emitting. Logged and refused when the
    /// component is not active and enabled.
    void Play();
    /// Stops emitting; with StopEmittingAndClear the live particles go too.
    void Stop(ParticleStop how = ParticleStop::StopEmitting);
    /// Removes every live particle; emission goes on.
    void Clear();

    /// True while the effect emits.
    [[nodiscard]] bool IsEmitting() const { return _emitting; }
    /// True while it emits or has live particles.
    [[nodiscard]] bool IsAlive() const { return _emitting || !_particles.empty(); }
    /// True once it neither emits nor has live particles (the finished state).
    [[nodiscard]] bool IsStopped() const { return !IsAlive(); }
    /// Scaled seconds into the current cycle.
    [[nodiscard]] float CycleTime() const { return _cycleTime; }
    /// The live particles, oldest first; valid until the next animation step.
    [[nodiscard]] const std::vector<Particle>& Particles() const { return _particles; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void AnimationStep(float deltaTime) override;
    void Emit(int count);
    void RefreshLook(Particle& particle) const;

    Random _random;
    bool _seeded = false;  // seeded at the first Play, after files and code set randomSeed
    std::vector<Particle> _particles;
    bool _emitting = false;
    bool _burstDue = false;
    float _cycleTime = 0;
    double _emitCarry = 0;  // fractional particles owed by the rate
};

}  // namespace engine
