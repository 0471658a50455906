// Registration of trigger areas, the contact step (sweep and prune, then exact tests) and the
// overlap and ray queries.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/TriggerArea.h"

namespace engine {
namespace {

constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

std::vector<std::pair<const Engine*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<const Engine*, PhysicsWorld*>> registry;
    return registry;
}

bool AwaitingDestruction(const TriggerArea& area) {
    if (area.IsDestroyed()) {
        return true;
    }
    for (const Transform* t = &area.GetTransform(); t != nullptr; t = t->Parent()) {
        if (t->GetObject().IsDestroyed()) {
            return true;
        }
    }
    return false;
}

/// Clears a flag on leaving scope, so an early return cannot leave the world "stepping".
class StepGuard {
  public:
    explicit StepGuard(bool& flag) : _flag(flag) { _flag = true; }
    ~StepGuard() { _flag = false; }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;

  private:
    bool& _flag;
};

}  // namespace

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    for (const auto& [owner, world] : Registry()) {
        if (owner == &engine) {
            return *world;
        }
    }
    // The hook's callable is the owner (see the design note in the header).
    std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(engine));
    PhysicsWorld& raw = *world;
    engine.AddHook(FramePhase::Physics, [world] { world->Step(); });
    return raw;
}

PhysicsWorld* PhysicsWorld::Current() {
    if (!Engine::HasCurrent()) {
        Log::Error("no physics world: no engine is running");
        return nullptr;
    }
    return &Of(Engine::Current());
}

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine) {
    Registry().emplace_back(&engine, this);
}

PhysicsWorld::~PhysicsWorld() {
    std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
    // The engine frees its objects before its hooks, so no area should be left; if one is, it
    // must not reach back into freed memory later.
    for (Slot& slot : _slots) {
        if (slot.area != nullptr) {
            slot.area->_world = nullptr;
            slot.area->_serial = 0;
        }
    }
}

void PhysicsWorld::Register(TriggerArea& area) {
    if (area._world == this) {
        return;
    }
    if (area._world != nullptr) {
        area._world->Unregister(area);
    }
    if (!_stepping && _vacant > 32 && _vacant * 2 > _slots.size()) {
        Compact();
    }
    Slot slot;
    slot.area = &area;
    slot.serial = _nextSerial++;
    _slots.push_back(slot);
    area._world = this;
    area._serial = slot.serial;
}

void PhysicsWorld::Unregister(TriggerArea& area) {
    if (area._world != this) {
        return;
    }
    const std::size_t index = FindSlot(area._serial);
    if (index != kNoSlot) {
        _slots[index].area = nullptr;
        _slots[index].live = false;
        ++_vacant;
    }
    area._world = nullptr;
    area._serial = 0;
}

void PhysicsWorld::Compact() {
    if (_stepping || _vacant == 0) {
        return;
    }
    std::erase_if(_slots, [](const Slot& slot) { return slot.area == nullptr; });
    _vacant = 0;
}

std::size_t PhysicsWorld::FindSlot(std::uint64_t serial) const {
    const auto it =
        std::lower_bound(_slots.begin(), _slots.end(), serial,
                         [](const Slot& slot, std::uint64_t value) { return slot.serial < value; });
    if (it == _slots.end() || it->serial != serial) {
        return kNoSlot;
    }
    return static_cast<std::size_t>(it - _slots.begin());
}

TriggerArea* PhysicsWorld::AreaInPlay(std::uint64_t serial) const {
    const std::size_t index = FindSlot(serial);
    if (index == kNoSlot) {
        return nullptr;
    }
    TriggerArea* area = _slots[index].area;
    if (area == nullptr || !area->IsActiveAndEnabled() || AwaitingDestruction(*area)) {
        return nullptr;
    }
    return area;
}

std::vector<TriggerArea*> PhysicsWorld::Areas() const {
    std::vector<TriggerArea*> areas;
    areas.reserve(_slots.size() - _vacant);
    for (const Slot& slot : _slots) {
        if (slot.area != nullptr) {
            areas.push_back(slot.area);
        }
    }
    return areas;
}

void PhysicsWorld::Sync() {
    for (Slot& slot : _slots) {
        slot.live = slot.area != nullptr && !AwaitingDestruction(*slot.area);
        if (slot.live) {
            slot.shape = slot.area->ComputeWorldShape();
        }
    }
}

void PhysicsWorld::FindTouchingPairs(std::vector<Pair>& out) {
    out.clear();
    // Sweep along the axis on which the areas' centres are most spread: fewer false candidates.
    double sum[2] = {0, 0};
    double sumSquares[2] = {0, 0};
    std::size_t count = 0;
    for (const Slot& slot : _slots) {
        if (slot.live) {
            const Vec2 c = slot.shape.Centre();
            sum[0] += c.x;
            sum[1] += c.y;
            sumSquares[0] += static_cast<double>(c.x) * c.x;
            sumSquares[1] += static_cast<double>(c.y) * c.y;
            ++count;
        }
    }
    if (count < 2) {
        return;
    }
    const double n = static_cast<double>(count);
    const bool alongX = sumSquares[0] - sum[0] * sum[0] / n >= sumSquares[1] - sum[1] * sum[1] / n;

    _sweep.clear();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Slot& slot = _slots[i];
        if (slot.live) {
            const Vec2 lo = slot.shape.Min();
            const Vec2 hi = slot.shape.Max();
            _sweep.push_back({alongX ? lo.x : lo.y, alongX ? hi.x : hi.y, i});
        }
    }
    std::sort(_sweep.begin(), _sweep.end(), [](const SweepEntry& a, const SweepEntry& b) {
        return a.min < b.min || (a.min == b.min && a.slot < b.slot);
    });

    for (std::size_t i = 0; i < _sweep.size(); ++i) {
        const SweepEntry& a = _sweep[i];
        const Slot& slotA = _slots[a.slot];
        const SceneObject* objectA = &slotA.area->GetObject();
        for (std::size_t j = i + 1; j < _sweep.size(); ++j) {
            const SweepEntry& b = _sweep[j];
            if (b.min > a.max + WorldShape::kTouchSlop) {
                break;
            }
            const Slot& slotB = _slots[b.slot];
            if (&slotB.area->GetObject() == objectA || !slotA.shape.Touches(slotB.shape)) {
                continue;
            }
            out.push_back(
                {std::min(slotA.serial, slotB.serial), std::max(slotA.serial, slotB.serial)});
        }
    }
    std::sort(out.begin(), out.end());
}

void PhysicsWorld::Step() {
    if (_stepping) {
        Log::Warning("physics step asked for during a physics step; ignored");
        return;
    }
    Compact();
    StepGuard guard(_stepping);
    Sync();
    FindTouchingPairs(_scratchPairs);

    std::vector<Pair> exits;
    std::vector<Pair> enters;
    std::set_difference(_touching.begin(), _touching.end(), _scratchPairs.begin(),
                        _scratchPairs.end(), std::back_inserter(exits));
    std::set_difference(_scratchPairs.begin(), _scratchPairs.end(), _touching.begin(),
                        _touching.end(), std::back_inserter(enters));
    _touching.swap(_scratchPairs);

    for (const Pair& pair : exits) {
        Notify(pair, false);
    }
    for (const Pair& pair : enters) {
        Notify(pair, true);
    }
}

void PhysicsWorld::Notify(const Pair& pair, bool enter) {
    NotifySide(pair.first, pair.second, enter);
    NotifySide(pair.second, pair.first, enter);
}

void PhysicsWorld::NotifySide(std::uint64_t own, std::uint64_t other, bool enter) {
    // Listeners may change anything, so everything is looked up again before each call and no
    // pointer is kept across one.
    for (std::size_t i = 0;; ++i) {
        TriggerArea* ownArea = AreaInPlay(own);
        TriggerArea* otherArea = AreaInPlay(other);
        if (ownArea == nullptr || otherArea == nullptr) {
            return;
        }
        const auto& components = ownArea->GetObject().Components();
        if (i >= components.size()) {
            return;
        }
        Component* component = components[i].get();
        if (!component->IsActiveAndEnabled() || component->IsDestroyed()) {
            continue;
        }
        if (auto* listener = dynamic_cast<ContactListener*>(component)) {
            if (enter) {
                listener->OnContactEnter(*ownArea, *otherArea);
            } else {
                listener->OnContactExit(*ownArea, *otherArea);
            }
        }
    }
}

std::vector<TriggerArea*> PhysicsWorld::Overlap(const TriggerArea& area) {
    std::vector<TriggerArea*> found;
    if (area._world != this) {
        Log::Warning("overlap query for the area on '" + area.GetObject().Path() +
                     "', which is not enabled on an active object; nothing found");
        return found;
    }
    Sync();
    const std::size_t own = FindSlot(area._serial);
    if (own == kNoSlot || !_slots[own].live) {
        return found;
    }
    const WorldShape& shape = _slots[own].shape;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (i != own && _slots[i].live && shape.Touches(_slots[i].shape)) {
            found.push_back(_slots[i].area);
        }
    }
    return found;
}

std::vector<TriggerArea*> PhysicsWorld::OverlapCircle(Vec2 centre, float radius) {
    std::vector<TriggerArea*> found;
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(centre.x) ||
        !std::isfinite(centre.y)) {
        Log::Warning("overlap circle query with centre (" + std::to_string(centre.x) + ", " +
                     std::to_string(centre.y) + ") and radius " + std::to_string(radius) +
                     " refused; nothing found");
        return found;
    }
    Sync();
    const WorldShape circle = WorldShape::Circle(centre, radius);
    for (const Slot& slot : _slots) {
        if (slot.live && circle.Touches(slot.shape)) {
            found.push_back(slot.area);
        }
    }
    return found;
}

std::vector<RayHit> PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float length) {
    std::vector<RayHit> hits;
    const float norm = direction.Length();
    if (!(norm > 0) || !std::isfinite(norm) || !(length >= 0) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y)) {
        Log::Warning("ray cast from (" + std::to_string(origin.x) + ", " +
                     std::to_string(origin.y) + ") along (" + std::to_string(direction.x) + ", " +
                     std::to_string(direction.y) + ") for " + std::to_string(length) +
                     " refused: the direction must be non-zero and the length >= 0");
        return hits;
    }
    Sync();
    const Vec2 unit = direction / norm;
    for (const Slot& slot : _slots) {
        if (!slot.live) {
            continue;
        }
        if (const auto distance = slot.shape.RayEntry(origin, unit, length)) {
            hits.push_back({slot.area, origin + unit * *distance, *distance});
        }
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine
