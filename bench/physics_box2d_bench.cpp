// The trigger system beside Box2D's dynamic AABB tree doing the same work in one program: the
// same 300 moving shapes, the same contact tracking (pairs found, exact test, diffed against
// the last step) and the same 60 overlap queries answered in registration order. Only the
// broad phase differs: our uniform grid (PhysicsWorld) against b2DynamicTree with fat AABBs
// and move buffers as b2BroadPhase uses it, telling the same listeners as a b2ContactListener
// would. The pairs and query results are checked equal.
#include <benchmark/benchmark.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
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

constexpr int kAreas = 300;
constexpr int kQueries = 60;

using Counter = bench::ContactCounter;
using Field = bench::MovingField;

// The same work over b2DynamicTree: shapes recomputed each step, proxies moved (fat AABBs, so
// most moves are free), new candidate pairs searched from the moved proxies, the exact test on
// the candidates, the diff.
class TreeTriggers {
  public:
    TreeTriggers(const std::vector<TriggerArea*>& areas, const std::vector<Counter*>& listeners)
        : _areas(areas), _listeners(listeners) {
        _shapes.resize(areas.size());
        for (std::size_t i = 0; i < areas.size(); ++i) {
            _shapes[i] = areas[i]->ComputeWorldShape();
            _proxies.push_back(_tree.CreateProxy(Aabb(_shapes[i]), reinterpret_cast<void*>(i)));
        }
        for (std::size_t i = 0; i < areas.size(); ++i) {  // every proxy is new
            _current = i;
            _tree.Query(this, _tree.GetFatAABB(_proxies[i]));
        }
        std::sort(_fresh.begin(), _fresh.end());
        _fresh.erase(std::unique(_fresh.begin(), _fresh.end()), _fresh.end());
        _candidates.swap(_fresh);
    }

    /// Returns the number of enter and exit notifications the step would send.
    std::size_t Step() {
        // As b2BroadPhase and b2ContactManager do it: moved proxies (whose fat boxes no longer
        // hold the shape) look for new candidate pairs; every candidate whose fat boxes still
        // overlap gets the exact test, the others are dropped.
        _moved.clear();
        for (std::size_t i = 0; i < _areas.size(); ++i) {
            _shapes[i] = _areas[i]->ComputeWorldShape();
            if (_tree.MoveProxy(_proxies[i], Aabb(_shapes[i]), b2Vec2(0, 0))) {
                _moved.push_back(i);
            }
        }
        // New pairs are sorted on their own and merged in, as b2BroadPhase sorts only its
        // move buffer's pairs.
        _fresh.clear();
        for (const std::size_t i : _moved) {
            _current = i;
            _tree.Query(this, _tree.GetFatAABB(_proxies[i]));
        }
        std::sort(_fresh.begin(), _fresh.end());
        _fresh.erase(std::unique(_fresh.begin(), _fresh.end()), _fresh.end());
        const auto middle = static_cast<std::ptrdiff_t>(_candidates.size());
        _candidates.insert(_candidates.end(), _fresh.begin(), _fresh.end());
        std::inplace_merge(_candidates.begin(), _candidates.begin() + middle, _candidates.end());
        _candidates.erase(std::unique(_candidates.begin(), _candidates.end()), _candidates.end());
        _pairs.clear();
        std::erase_if(_candidates, [this](const std::pair<std::size_t, std::size_t>& p) {
            if (!b2TestOverlap(_tree.GetFatAABB(_proxies[p.first]),
                               _tree.GetFatAABB(_proxies[p.second]))) {
                return true;
            }
            if (_shapes[p.first].Touches(_shapes[p.second])) {
                _pairs.push_back(p);
            }
            return false;
        });
        // Exits first, then enters, each told to both objects, as a contact listener would be.
        _changed.clear();
        std::set_difference(_touching.begin(), _touching.end(), _pairs.begin(), _pairs.end(),
                            std::back_inserter(_changed));
        for (const auto& [a, b] : _changed) {
            _listeners[a]->OnContactExit(*_areas[a], *_areas[b]);
            _listeners[b]->OnContactExit(*_areas[b], *_areas[a]);
        }
        const std::size_t exits = _changed.size();
        _changed.clear();
        std::set_difference(_pairs.begin(), _pairs.end(), _touching.begin(), _touching.end(),
                            std::back_inserter(_changed));
        for (const auto& [a, b] : _changed) {
            _listeners[a]->OnContactEnter(*_areas[a], *_areas[b]);
            _listeners[b]->OnContactEnter(*_areas[b], *_areas[a]);
        }
        _touching.swap(_pairs);
        return exits + _changed.size();
    }

    std::vector<std::size_t> Overlap(std::size_t own) {
        _found.clear();
        _queryOwn = own;
        _tree.Query(&_overlapCallback, Aabb(_shapes[own]));
        std::sort(_found.begin(), _found.end());
        return _found;
    }

    [[nodiscard]] const std::vector<std::pair<std::size_t, std::size_t>>& Touching() const {
        return _touching;
    }

    // b2DynamicTree::Query's callback during the step: a new candidate pair.
    bool QueryCallback(int proxy) {
        const auto other = reinterpret_cast<std::size_t>(_tree.GetUserData(proxy));
        if (other != _current) {
            _fresh.emplace_back(std::min(_current, other), std::max(_current, other));
        }
        return true;
    }

  private:
    struct OverlapCallback {
        TreeTriggers* owner;
        bool QueryCallback(int proxy) const {
            const auto other = reinterpret_cast<std::size_t>(owner->_tree.GetUserData(proxy));
            if (other != owner->_queryOwn &&
                owner->_shapes[owner->_queryOwn].Touches(owner->_shapes[other])) {
                owner->_found.push_back(other);
            }
            return true;
        }
    };

    static b2AABB Aabb(const WorldShape& shape) {
        b2AABB box;
        box.lowerBound =
            b2Vec2(shape.Min().x - WorldShape::kTouchSlop, shape.Min().y - WorldShape::kTouchSlop);
        box.upperBound =
            b2Vec2(shape.Max().x + WorldShape::kTouchSlop, shape.Max().y + WorldShape::kTouchSlop);
        return box;
    }

    const std::vector<TriggerArea*>& _areas;
    std::vector<Counter*> _listeners;
    b2DynamicTree _tree;
    std::vector<std::pair<std::size_t, std::size_t>> _changed;
    std::vector<int> _proxies;
    std::vector<WorldShape> _shapes;
    std::vector<std::size_t> _moved;
    std::vector<std::pair<std::size_t, std::size_t>> _candidates;  // fat boxes overlap; sorted
    std::vector<std::pair<std::size_t, std::size_t>> _fresh;       // found this step
    std::vector<std::pair<std::size_t, std::size_t>> _pairs;
    std::vector<std::pair<std::size_t, std::size_t>> _touching;
    std::vector<std::size_t> _found;
    std::size_t _current = 0;
    std::size_t _queryOwn = 0;
    OverlapCallback _overlapCallback{this};
};

std::size_t IndexOf(const std::vector<TriggerArea*>& areas, const TriggerArea* area) {
    return static_cast<std::size_t>(std::find(areas.begin(), areas.end(), area) - areas.begin());
}

// Both systems give the same answers on the same motion; a benchmark of different work would
// say nothing.
void CheckSameResults() {
    Engine engine;
    Field field(kAreas);
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    TreeTriggers tree(field.areas, field.counters);
    float time = 0;
    long treeChanges = 0;
    for (int step = 0; step < 120; ++step) {
        time += 1.0f / 60.0f;
        field.Move(time);
        world.Step();
        treeChanges += static_cast<long>(tree.Step());
        for (int q = 0; q < kQueries; ++q) {
            const std::size_t own = static_cast<std::size_t>(q * 5);
            std::vector<std::size_t> ours;
            for (TriggerArea* area : world.Overlap(*field.areas[own])) {
                ours.push_back(IndexOf(field.areas, area));
            }
            if (ours != tree.Overlap(own)) {
                std::fprintf(stderr, "overlap of area %zu differs at step %d\n", own, step);
                std::exit(1);
            }
        }
    }
    // Each pair that enters or exits notifies both of its objects, once from each system.
    if (field.Contacts() != 4 * treeChanges) {
        std::fprintf(stderr, "contacts differ: %ld notifications against %ld pair changes\n",
                     field.Contacts(), treeChanges);
        std::exit(1);
    }
}

void BM_OursStepAnd60Overlaps(benchmark::State& state) {
    Engine engine;
    Field field(kAreas);
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    float time = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        field.Move(time);
        world.Step();
        for (int q = 0; q < kQueries; ++q) {
            found += world.Overlap(*field.areas[static_cast<std::size_t>(q * 5)]).size();
        }
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OursStepAnd60Overlaps)->Unit(benchmark::kMicrosecond);

void BM_Box2dTreeStepAnd60Overlaps(benchmark::State& state) {
    Engine engine;
    Field field(kAreas);
    TreeTriggers tree(field.areas, field.counters);
    float time = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        field.Move(time);
        found += tree.Step();
        for (int q = 0; q < kQueries; ++q) {
            found += tree.Overlap(static_cast<std::size_t>(q * 5)).size();
        }
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_Box2dTreeStepAnd60Overlaps)->Unit(benchmark::kMicrosecond);

// The floor under both: moving the areas and placing their shapes, with no broad phase.
void BM_SharedMoveAndPlaceShapes(benchmark::State& state) {
    Engine engine;
    Field field(kAreas);
    float time = 0;
    float sum = 0;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        field.Move(time);
        for (TriggerArea* area : field.areas) {
            sum += area->ComputeWorldShape().Centre().x;
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SharedMoveAndPlaceShapes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    CheckSameResults();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
