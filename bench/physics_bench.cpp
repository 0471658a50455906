// Cost of the trigger system on a battle-sized field: 300 moving areas, mixed circles and boxes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "MovingField.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxArea.h"
#include "engine/physics/CircleArea.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

using Counter = bench::ContactCounter;
using Field = bench::MovingField;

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

// Enemies crowding the road: `count` enemy circles (no contact listener, as in the battle)
// spawned in pairs at the road's start and walking it one behind the other, 15 tank ranges
// searched every frame and 20 bullets (which listen) flying through the crowd. The cost should
// grow with the enemies, not with their pairs.
void BM_PhysicsCrowdedEnemies(benchmark::State& state) {
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    const int count = static_cast<int>(state.range(0));
    std::vector<TriggerArea*> enemies;
    for (int i = 0; i < count; ++i) {
        SceneObject* enemy = SceneObject::Create("enemy" + std::to_string(i));
        enemies.push_back(enemy->AddComponent<CircleArea>(0.25f));
    }
    std::vector<TriggerArea*> ranges;
    for (int i = 0; i < 15; ++i) {
        SceneObject* tank = SceneObject::Create("tank" + std::to_string(i));
        tank->GetTransform().SetLocalPosition(
            {-1.5f + static_cast<float>(i % 5) * 0.75f, -1.0f + static_cast<float>(i / 5), 0});
        ranges.push_back(tank->AddComponent<CircleArea>(1.5f));
    }
    std::vector<TriggerArea*> bullets;
    for (int i = 0; i < 20; ++i) {
        SceneObject* bullet = SceneObject::Create("bullet" + std::to_string(i));
        bullets.push_back(bullet->AddComponent<CircleArea>(0.05f));
        bullet->AddComponent<Counter>();
    }
    // The road: a rectangle 5 x 7 world units; enemies walk it at 1 unit/s, two by two, a
    // tenth of a unit apart, so hundreds of them overlap one another.
    const auto road = [](float s) -> Vec2 {
        const float perimeter = 24.0f;
        s = std::fmod(s, perimeter);
        if (s < 5)
            return {-2.5f + s, -3.5f};
        if (s < 12)
            return {2.5f, -3.5f + (s - 5)};
        if (s < 17)
            return {2.5f - (s - 12), 3.5f};
        return {-2.5f, 3.5f - (s - 17)};
    };
    float time = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        for (int i = 0; i < count; ++i) {
            const Vec2 p = road(time - static_cast<float>(i / 2) * 0.1f + 100.0f);
            enemies[static_cast<std::size_t>(i)]->GetTransform().SetLocalPosition(
                {p.x + (i % 2 == 0 ? -0.1f : 0.1f), p.y, 0});
        }
        for (std::size_t b = 0; b < bullets.size(); ++b) {
            const Vec2 p = road(time * 3.0f + static_cast<float>(b) * 1.2f);
            bullets[b]->GetTransform().SetLocalPosition({p.x, p.y, 0});
        }
        world.Step();
        for (TriggerArea* range : ranges) {
            found += world.Overlap(*range).size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetComplexityN(count);
}
BENCHMARK(BM_PhysicsCrowdedEnemies)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
