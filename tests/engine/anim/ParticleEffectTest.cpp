// Particle effects: the end of a one-shot effect, loops and bursts, the two ways to stop,
// determinism, motion and the look over a particle's life, limits, and effects from files.
#include "engine/anim/ParticleEffect.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// An eighth is exact in binary, so steps add up to durations such as 0.25, 0.5 and 1 s without
// rounding, and the frame on which something ends is certain.
constexpr double kEighth = 0.125;

// Needs no clip fixtures, so it builds on EngineTest directly.
class ParticleEffectTest : public test::EngineTest {
  protected:
    /// An effect set up by `setup` before it wakes; it plays at once when `setup` leaves
    /// playOnAwake on.
    ParticleEffect* Effect(const std::function<void(ParticleEffect&)>& setup) {
        SceneObject* object = Make("Boom", nullptr, /*active=*/false);
        auto* effect = object->AddComponent<ParticleEffect>();
        setup(*effect);
        object->SetActive(true);
        return effect;
    }
};

TEST_F(ParticleEffectTest, AOneShotEffectStopsAfterItsDurationAndItsLastParticle) {
    ParticleEffect* effect = Effect([](ParticleEffect& e) {
        // Eight particles per second are one per step. A range with equal ends takes chance out of
        // the lifetime.
        e.duration = 1;
        e.rateOverTime = 8;
        e.startLifetime = {0.5f, 0.5f};
    });
    EXPECT_TRUE(effect->IsEmitting());
    // One particle per eighth; from half a second on the oldest dies as a new one comes.
    for (std::size_t expected : {1u, 2u, 3u, 4u, 4u, 4u, 4u, 4u}) {
        // The particle from the first step reaches 0.5 s in the fifth, so it leaves just as the
        // fifth arrives and the count stays at 4.
        Frames(1, kEighth);
        EXPECT_EQ(effect->Particles().size(), expected);
    }
    // Emission is over, but four particles still live. Only when both have ended does the effect
    // count as stopped.
    EXPECT_FALSE(effect->IsEmitting());
    EXPECT_TRUE(effect->IsAlive());
    EXPECT_FALSE(effect->IsStopped());
    EXPECT_FLOAT_EQ(effect->CycleTime(), 1.0f);

    // The last four particles came in steps 5 to 8. After step 11 only the one from step 8 is
    // left, and it ends in step 12.
    Frames(3, kEighth);
    EXPECT_EQ(effect->Particles().size(), 1u);
    Frames(1, kEighth);
    EXPECT_TRUE(effect->Particles().empty());
    EXPECT_TRUE(effect->IsStopped());
    Frames(20, kEighth);
    EXPECT_TRUE(effect->IsStopped());
}

TEST_F(ParticleEffectTest, ALoopBurstsEveryCycleUntilStopped) {
    ParticleEffect* effect = Effect([](ParticleEffect& e) {
        // A cycle lasts four steps. With no steady rate and lifetimes longer than the test, the
        // count is simply five times the bursts so far.
        e.duration = 0.5f;
        e.loop = true;
        e.rateOverTime = 0;
        e.burstCount = 5;
        e.startLifetime = {10, 10};
    });
    Frames(1, kEighth);
    EXPECT_EQ(effect->Particles().size(), 5u);
    Frames(3, kEighth);
    EXPECT_EQ(effect->Particles().size(), 10u);  // the second cycle began at 0.5 s
    // Twelve steps make 1.5 s, with bursts at 0, 0.5, 1 and 1.5 s: 4 × 5 = 20.
    Frames(8, kEighth);
    EXPECT_EQ(effect->Particles().size(), 20u);
    EXPECT_TRUE(effect->IsEmitting());

    effect->Stop();  // alive particles finish their lives
    // A further second would have brought two more bursts, so an unchanged 20 shows that emission
    // ended while the particles stayed.
    Frames(8, kEighth);
    EXPECT_EQ(effect->Particles().size(), 20u);
    EXPECT_FALSE(effect->IsStopped());
    // Clearing also works on an effect whose emission has already been stopped.
    effect->Stop(ParticleStop::StopEmittingAndClear);
    EXPECT_TRUE(effect->Particles().empty());
    EXPECT_TRUE(effect->IsStopped());
}

TEST_F(ParticleEffectTest, PlayAgainAfterTheEndStartsANewRunAndNotWhilePlaying) {
    ParticleEffect* effect = Effect([](ParticleEffect& e) {
        e.duration = 0.25f;
        e.rateOverTime = 0;
        e.burstCount = 3;
        e.startLifetime = {0.25f, 0.25f};
    });
    Frames(1, kEighth);
    // A second burst would make the count below 6. The call is ignored while the effect emits.
    effect->Play();  // still emitting: no second burst
    Frames(1, kEighth);
    EXPECT_EQ(effect->Particles().size(), 3u);
    // The burst came in the first step, so in the third its particles reach 0.25 s and die; with
    // emission over as well, the effect is stopped.
    Frames(1, kEighth);
    EXPECT_TRUE(effect->IsStopped());

    effect->Play();
    EXPECT_FALSE(effect->IsStopped());
    Frames(1, kEighth);
    EXPECT_EQ(effect->Particles().size(), 3u);
}

TEST_F(ParticleEffectTest, TheSameSeedGivesTheSameParticles) {
    // Returns a setup function that holds its own copy of the seed, since the parameter is gone by
    // the time Effect calls it.
    const auto setup = [](std::uint32_t seed) {
        return [seed](ParticleEffect& e) {
            e.randomSeed = seed;
            e.burstCount = 20;
            e.startSpeed = {1, 5};
            e.startSize = {0.5f, 2};
            e.startRotation = {0, 360};
            e.shapeRadius = 3;
        };
    };
    // The first two are separate objects with equal seeds, so their match shows that neither the
    // object nor the order of creation affects a seeded effect.
    ParticleEffect* a = Effect(setup(7));
    ParticleEffect* b = Effect(setup(7));
    ParticleEffect* c = Effect(setup(8));
    Frames(3, kEighth);
    ASSERT_EQ(a->Particles().size(), b->Particles().size());
    // One differing position is enough; single draws of two seeds might happen to agree.
    bool differs = false;
    for (std::size_t i = 0; i < a->Particles().size(); ++i) {
        const Particle& pa = a->Particles()[i];
        const Particle& pb = b->Particles()[i];
        EXPECT_EQ(pa.position, pb.position);
        EXPECT_EQ(pa.size, pb.size);
        EXPECT_EQ(pa.rotation, pb.rotation);
        differs = differs || !(pa.position == c->Particles()[i].position);
        EXPECT_LE(pa.size, 2.0f);
        EXPECT_GE(pa.size, 0.5f);
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleEffectTest, EffectsWithoutASeedRepeatInEveryRunAndLeaveTheGameDrawsAlone) {
    const auto run = [this] {
        ParticleEffect* first = Effect([](ParticleEffect& e) { e.burstCount = 4; });
        ParticleEffect* second = Effect([](ParticleEffect& e) { e.burstCount = 4; });
        Frames(2, kEighth);
        // Two effects without a seed in the same engine must not look alike, although their
        // settings are equal.
        EXPECT_NE(first->Particles()[0].velocity, second->Particles()[0].velocity);
        // Returns a copy because the engine that owns the effect is destroyed before the two runs
        // are compared.
        return std::vector<Particle>(second->Particles());
    };
    Random::Global().Seed(99);
    const std::vector<Particle> once = run();
    // A generator freshly seeded with 99 has the same state, so the effects took no draw from the
    // global one. Otherwise adding an effect would change the random results of the game.
    EXPECT_EQ(Random::Global().GetState(), Random(99).GetState());

    // Emptied first so the old engine is gone before the new one is built; assigning directly
    // would have both alive for a moment.
    engine.reset();
    engine = std::make_unique<Engine>();
    const std::vector<Particle> again = run();
    ASSERT_EQ(once.size(), again.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(once[i].velocity, again[i].velocity);
    }
}

TEST_F(ParticleEffectTest, ParticlesFlyAgeAndChangeTheirLook) {
    // Ranges with equal ends and no spread leave nothing to chance, so each value below can be
    // worked out by hand.
    ParticleEffect* effect = Effect([](ParticleEffect& e) {
        e.burstCount = 1;
        e.rateOverTime = 0;
        e.startLifetime = {1, 1};
        e.startSpeed = {2, 2};
        e.startSize = {4, 4};
        e.direction = {1, 0};
        e.spreadAngle = 0;
        e.rotationSpeed = {90, 90};
        e.startColor = {1, 1, 1, 1};
        e.colorOverLifetime = {{1, 1, 1, 1}, {1, 0, 0, 0}};
        e.sizeOverLifetime = {1, 0};
    });
    Frames(1, kEighth);  // born this step, still at the centre
    ASSERT_EQ(effect->Particles().size(), 1u);
    EXPECT_EQ(effect->Particles()[0].position, Vec3(0, 0, 0));
    // Four steps after birth are 0.5 s, half of the life: x is 2 × 0.5 = 1, the turn 90 × 0.5 = 45
    // degrees, the size 4 × 0.5 = 2, and the colour lies midway between white and clear red.
    Frames(4, kEighth);
    // Fetched after the frames, because a reference into the particle list may not survive a step
    // that changes the list.
    const Particle& p = effect->Particles()[0];
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5);
    EXPECT_NEAR(p.position.y, 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(p.rotation, 45.0f);
    EXPECT_FLOAT_EQ(p.age, 0.5f);
    EXPECT_FLOAT_EQ(p.size, 2.0f);
    EXPECT_EQ(p.color, (Color{1, 0.5f, 0.5f, 0.5f}));
}

TEST_F(ParticleEffectTest, GravityBendsThePath) {
    ParticleEffect* effect = Effect([](ParticleEffect& e) {
        e.burstCount = 1;
        e.rateOverTime = 0;
        e.startSpeed = {0, 0};
        e.gravity = {0, -8};
    });
    // The first step only creates the particle. In the next two the speed changes before the
    // position does, giving -1/8 - 2/8 = -0.375; moving first would give -0.125.
    Frames(3, kEighth);
    // Two steps of motion: v = -1 then -2 per second, for an eighth each.
    EXPECT_FLOAT_EQ(effect->Particles()[0].position.y, -0.375f);
}

TEST_F(ParticleEffectTest, EmissionPausesAtTheParticleLimit) {
    ParticleEffect* effect = Effect([](ParticleEffect& e) {
        // The burst of 4 and 12.5 particles per step would pass 6 in the first step. The 5 s
        // lifetime outlasts the test, so no place becomes free and the count stays at the limit.
        e.maxParticles = 6;
        e.burstCount = 4;
        e.rateOverTime = 100;
        e.startLifetime = {5, 5};
    });
    Frames(10, kEighth);
    EXPECT_EQ(effect->Particles().size(), 6u);
}

TEST_F(ParticleEffectTest, SwitchingOffClearsAndPlayOnAwakePlaysOnEachSwitchingOn) {
    ParticleEffect* effect = Effect([](ParticleEffect& e) {
        e.burstCount = 3;
        e.rateOverTime = 0;
    });
    Frames(1, kEighth);
    EXPECT_EQ(effect->Particles().size(), 3u);
    effect->GetObject().SetActive(false);
    // Checked without a frame in between: switching off clears the particles at once, unlike a
    // plain Stop.
    EXPECT_TRUE(effect->Particles().empty());
    EXPECT_TRUE(effect->IsStopped());
    effect->GetObject().SetActive(true);
    EXPECT_TRUE(effect->IsEmitting());

    ParticleEffect* waiting = Effect([](ParticleEffect& e) { e.playOnAwake = false; });
    Frames(2, kEighth);
    EXPECT_TRUE(waiting->IsStopped());
    waiting->Play();
    EXPECT_TRUE(waiting->IsEmitting());
}

TEST_F(ParticleEffectTest, EffectsRunOnScaledTime) {
    ParticleEffect* effect = Effect([](ParticleEffect& e) {
        e.duration = 0.5f;
        e.rateOverTime = 0;
        e.burstCount = 1;
    });
    // Thirty frames pass, yet the cycle stays at 0 and the effect goes on emitting. Back at normal
    // speed, four steps make up the whole 0.5 s duration.
    Time::SetScale(0);
    Frames(30, kEighth);
    EXPECT_TRUE(effect->IsEmitting());
    EXPECT_FLOAT_EQ(effect->CycleTime(), 0.0f);
    Time::SetScale(1);
    Frames(4, kEighth);
    EXPECT_FALSE(effect->IsEmitting());
}

TEST_F(ParticleEffectTest, ATinyLoopingDurationCannotStallAFrame) {
    ParticleEffect* effect = Effect([](ParticleEffect& e) {
        // A step of 0.3 s spans about 300,000 such cycles, each with its own burst.
        e.duration = 1e-6f;
        e.loop = true;
        e.rateOverTime = 0;
        e.burstCount = 1;
        e.startLifetime = {10, 10};
        e.maxParticles = 100000;
    });
    Frames(1, 0.3);
    // The particle limit of 100,000 is far too high to explain so small a count, so the cycles run
    // in one step must be bounded. The effect still loops afterwards.
    EXPECT_LE(effect->Particles().size(), 65u);
    EXPECT_TRUE(effect->IsEmitting());
}

TEST_F(ParticleEffectTest, FilesSetTheEffect) {
    // The file names the component by its type, so a missing registration is reported here and not
    // as a parse error further down.
    ASSERT_NE(ComponentRegistry::Instance().Find("ParticleEffect"), nullptr);
    auto boom = ObjectTemplate::Parse(R"({"name": "fx_boom", "components": [
        {"type": "ParticleEffect", "duration": 0.25, "loop": false, "burstCount": 12,
         "rateOverTime": 0, "startLifetime": [0.25, 0.25], "startSize": [3, 3],
         "startColor": "#FF8000", "colorOverLifetime": ["#FFFFFF", "#FFFFFF00"],
         "randomSeed": 5}]})",
                                      "fx_boom.json");
    SceneObject* object = boom->Instantiate();
    auto* effect = object->GetComponent<ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    // One step brings out the burst while the particles are new, so size and colour are still the
    // start values: the white at the start of `colorOverLifetime` changes nothing.
    Frames(1, kEighth);
    ASSERT_EQ(effect->Particles().size(), 12u);
    EXPECT_FLOAT_EQ(effect->Particles()[0].size, 3.0f);
    EXPECT_FLOAT_EQ(effect->Particles()[0].color.r, 1.0f);
    // The green part of #FF8000 is hex 80, or 128 of 255, about 0.502.
    EXPECT_NEAR(effect->Particles()[0].color.g, 128 / 255.0f, 1e-6);
    // Three steps in all: emission ends at 0.25 s in the second, and the burst from the first step
    // dies in the third.
    Frames(2, kEighth);
    EXPECT_TRUE(effect->IsStopped());
}

}  // namespace
}  // namespace engine
