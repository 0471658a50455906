// Cost of the trigger system on a battle-sized field: 300 moving areas, mixed circles and boxes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxArea.h"
#include "engine/physics/CircleArea.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

class Counter : public Component, public ContactListener {
  public:
    void OnContactEnter(TriggerArea&, TriggerArea&) override { ++enters; }
    long enters = 0;
};

// Areas spread over a 6 x 10 world-unit field (the visible screen), each moving on its own
// circle so that contacts begin and end every few frames.
struct Field {
    explicit Field(int count) {
        Random random(7);
        for (int i = 0; i < count; ++i) {
            SceneObject* object = SceneObject::Create("area" + std::to_string(i));
            centres.push_back({random.Range(-3.0f, 3.0f), random.Range(-5.0f, 5.0f)});
            phases.push_back(random.Range(0.0f, 6.28f));
            if (i % 2 == 0) {
                areas.push_back(object->AddComponent<CircleArea>(random.Range(0.1f, 0.4f)));
            } else {
                areas.push_back(object->AddComponent<BoxArea>(
                    Vec2(random.Range(0.2f, 0.8f), random.Range(0.2f, 0.8f))));
            }
            object->AddComponent<Counter>();
        }
    }
    void Move(float time) {
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const float angle = time * 2.0f + phases[i];
            areas[i]->GetTransform().SetLocalPosition(
                {centres[i].x + 0.5f * std::cos(angle), centres[i].y + 0.5f * std::sin(angle), 0});
        }
    }

    std::vector<TriggerArea*> areas;
    std::vector<Vec2> centres;
    std::vector<float> phases;
};

void BM_PhysicsStep300MovingAreas(benchmark::State& state) {
    Engine engine;
    Field field(300);
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    float time = 0;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        field.Move(time);
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_PhysicsStep300MovingAreas)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepAnd60Overlaps(benchmark::State& state) {
    Engine engine;
    Field field(300);
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    float time = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        field.Move(time);
        world.Step();
        for (int q = 0; q < 60; ++q) {
            found += world.Overlap(*field.areas[static_cast<std::size_t>(q * 5)]).size();
        }
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_PhysicsStepAnd60Overlaps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
