// Emission, motion and ageing of particle effects.
#include "engine/anim/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

/// Cycles one step may run through; a tiny looping duration cannot stall a frame.
constexpr int kMaxCyclesPerStep = 64;

/// The value of evenly spread keys at `t` in 0..1.
template <class T, class Lerp>
T Gradient(const std::vector<T>& keys, float t, Lerp lerp) {
    // Callers must pass at least one key, as front() of an empty vector is undefined. This return
    // and the one for t >= 1 leave only cases where keys[i + 1] exists.
    if (keys.size() == 1 || t <= 0) {
        return keys.front();
    }
    if (t >= 1) {
        return keys.back();
    }
    // With 3 keys and t = 0.75, `at` is 1.5, so the result lies halfway between keys[1] and
    // keys[2].
    const float at = t * static_cast<float>(keys.size() - 1);
    const auto i = static_cast<std::size_t>(at);
    return lerp(keys[i], keys[i + 1], at - static_cast<float>(i));
}

Color LerpColor(Color a, Color b, float s) {
    return {a.r + (b.r - a.r) * s, a.g + (b.g - a.g) * s, a.b + (b.b - a.b) * s,
            a.a + (b.a - a.a) * s};
}

float LerpFloat(float a, float b, float s) {
    return a + (b - a) * s;
}

}  // namespace

MB_REGISTER_COMPONENT(ParticleEffect, [](ComponentFields<ParticleEffect>& f) {
    f.Add("duration", &ParticleEffect::duration)
        .Add("loop", &ParticleEffect::loop)
        .Add("playOnAwake", &ParticleEffect::playOnAwake)
        .Add("maxParticles", &ParticleEffect::maxParticles)
        .Add("rateOverTime", &ParticleEffect::rateOverTime)
        .Add("burstCount", &ParticleEffect::burstCount)
        .Add("startLifetime", &ParticleEffect::startLifetime)
        .Add("startSpeed", &ParticleEffect::startSpeed)
        .Add("startSize", &ParticleEffect::startSize)
        .Add("startRotation", &ParticleEffect::startRotation)
        .Add("rotationSpeed", &ParticleEffect::rotationSpeed)
        .Add("startColor", &ParticleEffect::startColor)
        .Add("colorOverLifetime", &ParticleEffect::colorOverLifetime)
        .Add("sizeOverLifetime", &ParticleEffect::sizeOverLifetime)
        .Add("direction", &ParticleEffect::direction)
        .Add("spreadAngle", &ParticleEffect::spreadAngle)
        .Add("shapeRadius", &ParticleEffect::shapeRadius)
        .Add("gravity", &ParticleEffect::gravity)
        .Add("sprite", &ParticleEffect::sprite)
        .Add("randomSeed", &ParticleEffect::randomSeed);
});

void ParticleEffect::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("ParticleEffect on '" + GetObject().Path() + "': not active; not played");
        return;
    }
    if (_emitting) {
        return;
    }
    // Seeds once per component, so a replay goes on with the random sequence instead of repeating
    // the first run.
    if (!_seeded) {
        _seeded = true;
        if (randomSeed != 0) {
            _random.Seed(randomSeed);
        } else if (AnimationSystem* system = AnimationSystem::Current()) {
            _random.Seed(system->NextEffectSeed());
        }
    }
    if (!std::isfinite(duration) || duration < 0) {
        Log::Warning("ParticleEffect on '" + GetObject().Path() + "': bad duration " +
                     std::to_string(duration) + " s; taken as 0");
        duration = 0;
    }
    if (loop && duration == 0) {
        Log::Warning("ParticleEffect on '" + GetObject().Path() +
                     "': a looping effect needs a duration; it plays one cycle");
    }
    _emitting = true;
    // The burst is only marked here; the next AnimationStep() emits it, and a Stop() before then
    // cancels it.
    _burstDue = true;
    _cycleTime = 0;
    _emitCarry = 0;
    JoinAnimation(AnimationSystem::Stage::Particles);
}

void ParticleEffect::Stop(ParticleStop how) {
    _emitting = false;
    _burstDue = false;
    if (how == ParticleStop::StopEmittingAndClear) {
        _particles.clear();
    }
    // Live particles keep the effect in the system so that they can age and die; AnimationStep()
    // leaves once the last is gone.
    if (!IsAlive()) {
        LeaveAnimation();
    }
}

void ParticleEffect::Clear() {
    _particles.clear();
    if (!IsAlive()) {
        LeaveAnimation();
    }
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleEffect::OnDisable() {
    Stop(ParticleStop::StopEmittingAndClear);
}

// Moves and ages existing particles first and emits afterwards, so new ones are shown at age 0 and
// at their start point.
void ParticleEffect::AnimationStep(float deltaTime) {
    if (AnimationSystem::AwaitsDestruction(*this)) {
        return;
    }
    // Age and move the live particles; the dead ones go, keeping the order of the rest.
    for (Particle& p : _particles) {
        p.age += deltaTime;
        p.velocity += Vec3(gravity) * deltaTime;
        p.position += p.velocity * deltaTime;
        p.rotation += p.rotationSpeed * deltaTime;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    for (Particle& p : _particles) {
        RefreshLook(p);
    }

    if (_emitting) {
        if (_burstDue) {
            _burstDue = false;
            Emit(burstCount);
        }
        float remaining = deltaTime;
        for (int cycles = 0; _emitting && remaining > 0;) {
            // Cuts the step at the cycle's end. Take a looping effect with duration 1, _cycleTime
            // 0.75, rate 10, no carry and a 0.5 s step: the first 0.25 s owes 2.5 particles, so 2
            // leave and 0.5 is carried. The next cycle's 0.25 s brings that to 3, and 3 more
            // leave, besides the burst.
            const float span = std::min(remaining, duration - _cycleTime);
            _emitCarry += static_cast<double>(std::max(0.0f, rateOverTime)) * span;
            const double whole = std::floor(_emitCarry);
            // The whole part is taken off even if Emit() has no room for it, so particles held
            // back by maxParticles are not made up later.
            _emitCarry -= whole;
            Emit(static_cast<int>(std::min(whole, 1e6)));
            _cycleTime += span;
            remaining -= span;
            if (_cycleTime < duration) {
                continue;
            }
            if (loop && duration > 0) {
                _cycleTime = 0;
                Emit(burstCount);
                // With a duration of 0.001 s and a 0.1 s step about 100 cycles would fit; the loop
                // ends after 64, and the next step goes on from _cycleTime 0.
                if (++cycles == kMaxCyclesPerStep) {
                    break;  // the rest of a stalled frame is dropped
                }
            } else {
                // Also reached by a looping effect of duration 0, which gives its burst and ends
                // here.
                _cycleTime = duration;
                _emitting = false;
            }
        }
    }
    if (!IsAlive()) {
        LeaveAnimation();
    }
}

void ParticleEffect::Emit(int count) {
    // Signed, because maxParticles may be lowered below the live count; the negative difference
    // then becomes 0. With 1000 allowed and 990 live, a burst of 50 is cut to 10.
    const auto room = static_cast<int>(
        std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(maxParticles) -
                                        static_cast<std::ptrdiff_t>(_particles.size())));
    count = std::min(count, room);
    // Only the angle of `direction` is used, so its length does not affect speed; a zero vector
    // counts as up.
    const Vec2 axis = direction.Length() > 0 ? direction : Vec2{0, 1};
    const float axisAngle = std::atan2(axis.y, axis.x);
    const float halfSpread = std::clamp(spreadAngle, 0.0f, 360.0f) * 0.5f * kDegToRad;
    for (int n = 0; n < count; ++n) {
        Particle p;
        // The order of the draws shapes a seeded effect: swapping or adding one changes what the
        // same seed produces.
        p.lifetime = _random.Range(startLifetime.x, startLifetime.y);
        const float speed = _random.Range(startSpeed.x, startSpeed.y);
        p.startSize = _random.Range(startSize.x, startSize.y);
        p.rotation = _random.Range(startRotation.x, startRotation.y);
        p.rotationSpeed = _random.Range(rotationSpeed.x, rotationSpeed.y);
        const float heading = axisAngle + _random.Range(-halfSpread, halfSpread);
        // sqrt spreads the start points evenly over the disc, not bunched at its centre.
        const float radius = std::max(0.0f, shapeRadius) * std::sqrt(_random.Value());
        const float where = _random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        p.position = Vec3(radius * std::cos(where), radius * std::sin(where), 0);
        p.velocity = Vec3(std::cos(heading) * speed, std::sin(heading) * speed, 0);
        // The look pass over live particles has already run in this step, so a new one gets its
        // first colour and size here.
        RefreshLook(p);
        _particles.push_back(p);
    }
}

void ParticleEffect::RefreshLook(Particle& p) const {
    // A lifetime of 0 or less counts as fully aged, which avoids dividing by zero.
    const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    p.color = startColor;
    if (!colorOverLifetime.empty()) {
        const Color k = Gradient(colorOverLifetime, life, LerpColor);
        p.color = {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
    }
    // Starts from startSize on every call; scaling the previous size would compound the factor
    // step by step.
    p.size = p.startSize;
    if (!sizeOverLifetime.empty()) {
        p.size *= Gradient(sizeOverLifetime, life, LerpFloat);
    }
}

}  // namespace engine
