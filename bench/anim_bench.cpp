// Costs of the animation step: 200 animation players each playing a looping clip (position,
// scale and colour on the object, rotation on a child), stepped one frame.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/ColorTarget.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace {

using namespace engine;

// The benchmarks' names spell out this count, so changing it means renaming them too.
constexpr int kPlayers = 200;

// Gives the clip's alpha curve a colour to work on. It only stores the value and draws nothing, so
// no rendering cost enters the figures.
class Tint : public Component, public ColorTarget {
  public:
    [[nodiscard]] Color GetColor() const override { return _color; }
    void SetColor(Color color) override { _color = color; }

  private:
    Color _color;
};

// Parses one clip whose last keys lie at 1 s, so at 1/60 s a step it loops about every 60 steps,
// and the child's rotation from 0 to 360 moves about 6 degrees a step if the keys are blended
// evenly.
std::shared_ptr<const AnimationClip> Clip() {
    std::string error;
    auto clip = AnimationClip::Parse("Bob", R"({"wrap": "loop", "curves": [
        {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]},
            {"time": 0.5, "value": [0, 40, 0]}, {"time": 1, "value": [0, 0, 0]}]},
        {"property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]},
            {"time": 0.25, "value": [1.2, 1.2, 1]}, {"time": 1, "value": [1, 1, 1]}]},
        {"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.5}]},
        {"path": "Body/Image", "property": "rotation.z",
         "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 360}]}]})",
                                     "Bob.json", error);
    // A clip that fails to parse stops the run with the parser's message, so no figure is taken
    // from players that have nothing to play.
    if (clip == nullptr) {
        throw std::runtime_error(error);
    }
    return clip;
}

// Every player shares the one parsed clip, and all start together, so they stay at the same point
// of the loop.
void MakePlayers(const std::shared_ptr<const AnimationClip>& clip) {
    SceneObject* canvas = SceneObject::Create("MainCanvas");
    for (int i = 0; i < kPlayers; ++i) {
        SceneObject* unit =
            SceneObject::Create("Unit" + std::to_string(i), &canvas->GetTransform());
        unit->AddComponent<Tint>();
        // The names and nesting must match the clip's path "Body/Image", which starts from the
        // unit; otherwise the rotation curve has no object to turn.
        SceneObject* body = SceneObject::Create("Body", &unit->GetTransform());
        SceneObject::Create("Image", &body->GetTransform());
        auto* player = unit->AddComponent<AnimationPlayer>();
        player->Play(clip);
    }
}

// The whole frame: component walk, tasks and the animation step.
void BM_Frame200AnimationPlayers(benchmark::State& state) {
    Engine engine;
    MakePlayers(Clip());
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60.0);
    }
    // Counts one item per player per frame: 1000 iterations report 200,000 items.
    state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_Frame200AnimationPlayers)->Unit(benchmark::kMicrosecond);

// The animation step alone.
void BM_Step200AnimationPlayers(benchmark::State& state) {
    Engine engine;
    MakePlayers(Clip());
    AnimationSystem& system = AnimationSystem::Of(engine);
    for (auto _ : state) {
        system.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_Step200AnimationPlayers)->Unit(benchmark::kMicrosecond);

// 50 looping effects holding about 30 particles each.
void BM_Step50ParticleEffects(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 50; ++i) {
        // Created inactive and switched on only after its settings are in place, so the effect
        // never runs with its defaults.
        SceneObject* object = SceneObject::Create("fx" + std::to_string(i), nullptr, false);
        auto* effect = object->AddComponent<ParticleEffect>();
        effect->loop = true;
        // 60 particles a second, each living 0.5 s, hold 60 x 0.5 = 30 alive.
        effect->rateOverTime = 60;
        effect->startLifetime = {0.5f, 0.5f};
        effect->colorOverLifetime = {Color::White(), Color::Clear()};
        object->SetActive(true);
    }
    AnimationSystem& system = AnimationSystem::Of(engine);
    // One second of untimed steps, twice a particle's life, brings births and deaths into balance;
    // without it the first timed steps would handle half-filled effects.
    for (int i = 0; i < 60; ++i) {
        system.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        system.Step(1.0f / 60.0f);
    }
    // An item here is one effect stepped once, not one particle; the 50 must match the loop that
    // creates the effects.
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Step50ParticleEffects)->Unit(benchmark::kMicrosecond);

}  // namespace
