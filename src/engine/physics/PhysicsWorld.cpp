// Registration of trigger areas, the contact step (grid candidates, then exact tests) and the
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

// Keeps registered areas in slots ordered by serial number and turns them into contact calls and
// query results. Register and Unregister only edit slots and note what changed; the next step or
// overlap query catches up through Sync, which refreshes shapes, and then EnsureGrid, which places
// them, so that order matters. Step compares its sorted pairs with those of the previous step to
// find exits and enters. The grid, the per-slot flag arrays and a running step all share slot
// indices, so a leaving area only empties its slot and Compact removes it later.
constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

// The list is a function-local static, so it is built on first use. It holds plain pointers and
// owns neither engines nor worlds.
std::vector<std::pair<const Engine*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<const Engine*, PhysicsWorld*>> registry;
    return registry;
}

// The walk goes up to the root because a transform owns its children's objects: an area under a
// destroyed grandparent is doomed although its own object carries no mark.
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

// The constructor enters the new world in the registry, so a second call for the same engine finds
// it and connects no second hook.
PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    for (const auto& [owner, world] : Registry()) {
        if (owner == &engine) {
            return *world;
        }
    }
    // The hook's callable is the owner (see the design note in the header).
    std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(engine));
    PhysicsWorld& raw = *world;
    engine.Hooks(FramePhase::Physics).Connect(engine, [world] { world->Step(); });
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

// Registering again in the same world changes nothing, so the area keeps its serial and its place
// in the order. An area held by another world leaves that one first.
void PhysicsWorld::Register(TriggerArea& area) {
    if (area._world == this) {
        return;
    }
    if (area._world != nullptr) {
        area._world->Unregister(area);
    }
    // Compaction waits until more than 32 slots are vacant and they outnumber half the list: 33
    // vacant of 65 qualifies, 33 of 66 does not. It is barred during a step, which holds slot
    // indices.
    if (!_stepping && _vacant > 32 && _vacant * 2 > _slots.size()) {
        Compact();
    }
    Slot slot;
    slot.area = &area;
    slot.serial = _nextSerial++;
    _slots.push_back(slot);
    area._world = this;
    area._serial = slot.serial;
    _slotsChanged = true;
}

void PhysicsWorld::Unregister(TriggerArea& area) {
    if (area._world != this) {
        return;
    }
    // The slot keeps its serial and position with a null area, so the list stays sorted and other
    // indices hold. Queuing the index lets EnsureGrid take the area out of the grid.
    const std::size_t index = FindSlot(area._serial);
    if (index != kNoSlot) {
        _slots[index].area = nullptr;
        _slots[index].placed = false;
        ++_vacant;
        _slotsChanged = true;
        _gridMoved.push_back(index);
    }
    area._world = nullptr;
    area._serial = 0;
}

void PhysicsWorld::Compact() {
    if (_stepping || _vacant == 0) {
        return;
    }
    // Erasing keeps the remaining slots in order, which the binary search in FindSlot depends on.
    std::erase_if(_slots, [](const Slot& slot) { return slot.area == nullptr; });
    _vacant = 0;
    _gridRebuild = true;  // the slots' indices moved
    _gridMoved.clear();
}

// Serials only grow and slots are appended, so a binary search works. A vacated slot is still
// found until compaction, so callers must check its area for null.
std::size_t PhysicsWorld::FindSlot(std::uint64_t serial) const {
    const auto it =
        std::lower_bound(_slots.begin(), _slots.end(), serial,
                         [](const Slot& slot, std::uint64_t value) { return slot.serial < value; });
    if (it == _slots.end() || it->serial != serial) {
        return kNoSlot;
    }
    return static_cast<std::size_t>(it - _slots.begin());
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

// A newly registered slot is not placed until Sync has computed its shape, so queries and the step
// call this only after Sync.
bool PhysicsWorld::InPlay(const Slot& slot) const {
    return slot.area != nullptr && slot.placed && !AwaitingDestruction(*slot.area);
}

void PhysicsWorld::Sync() {
    if (!_slotsChanged && Transform::LatestStamp() == _syncedStamp) {
        return;  // no transform or area changed anywhere since the last sync
    }
    // The stamp is taken before any shape is computed, so a later change always compares as newer.
    // If `now` is 41, an area moved afterwards gets at least 42 and is recomputed at the next
    // Sync.
    const std::uint64_t now = Transform::NextStamp();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (slot.area == nullptr) {
            continue;
        }
        if (!slot.placed || slot.area->ShapeChangedAt() > slot.syncedAt) {
            slot.shape = slot.area->ComputeWorldShape();
            slot.syncedAt = now;
            slot.placed = true;
            _gridMoved.push_back(i);
        }
    }
    // Read after the loop because taking `now` advanced the counter itself; an earlier reading
    // would make the next Sync scan every slot for nothing.
    _syncedStamp = Transform::LatestStamp();
    _slotsChanged = false;
}

// Needs shapes already refreshed by Sync, since it copies their bounds. When the incremental
// updates leave the grid asking for a rebuild, control falls through to the full build below.
void PhysicsWorld::EnsureGrid() {
    if (!_gridRebuild) {
        // Kept across steps: only the areas that moved, joined or left are placed again.
        for (const std::size_t i : _gridMoved) {
            const Slot& slot = _slots[i];
            _grid.Update(i, {slot.shape.Min(), slot.shape.Max()},
                         slot.area != nullptr && slot.placed);
        }
        _gridMoved.clear();
        if (!_grid.NeedsRebuild()) {
            return;
        }
    }
    _gridBounds.resize(_slots.size());
    _gridInclude.resize(_slots.size());
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Slot& slot = _slots[i];
        // Vacant slots keep an entry marked as excluded, so that grid indices stay equal to slot
        // indices.
        _gridInclude[i] = slot.area != nullptr && slot.placed ? 1 : 0;
        _gridBounds[i] = {slot.shape.Min(), slot.shape.Max()};
    }
    _grid.Build(_gridBounds, _gridInclude, WorldShape::kTouchSlop);
    _gridRebuild = false;
    _gridMoved.clear();
}

// Must run before FindTouchingPairs, which reads the `_inPlay` and `listens` values set here. The
// listener lookup is repeated only when the object's component version differs from the cached
// one.
void PhysicsWorld::RefreshStepFlags() {
    _inPlay.resize(_slots.size());
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        _inPlay[i] = InPlay(slot) ? 1 : 0;
        if (slot.area == nullptr) {
            continue;
        }
        if (!slot.listensKnown ||
            slot.componentsVersion != slot.area->GetObject().ComponentsVersion()) {
            RefreshListeners(slot);
        }
    }
}

void PhysicsWorld::FindTouchingPairs(std::vector<Pair>& out) {
    out.clear();
    _seeks.resize(_slots.size());
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        _seeks[i] = _inPlay[i] != 0 && _slots[i].listens ? 1 : 0;
    }
    _grid.ForEachPair(_seeks, [this, &out](std::size_t i, std::size_t j) {
        const Slot& a = _slots[i];
        const Slot& b = _slots[j];
        // Grid neighbours are only candidates. Two areas of the same object never form a pair, and
        // the exact shape test comes last, after the cheaper checks.
        if (!_inPlay[j] || &a.area->GetObject() == &b.area->GetObject() ||
            !a.shape.Touches(b.shape)) {
            return;
        }
        // Putting the smaller serial first gives a pair one form, (3, 7) and not (7, 3), so it
        // matches the same pair from the previous step.
        out.push_back({std::min(a.serial, b.serial), std::max(a.serial, b.serial)});
    });
    std::sort(out.begin(), out.end());
}

// All pairs are settled before the first listener is called, so what a listener moves or enables
// affects the pairs of the next step and not of this one.
void PhysicsWorld::Step() {
    if (_stepping) {
        Log::Warning("physics step asked for during a physics step; ignored");
        return;
    }
    if (_vacant > 32 && _vacant * 2 > _slots.size()) {
        Compact();  // not at every leave: compacting renumbers the slots and rebuilds the grid
    }
    StepGuard guard(_stepping);
    Sync();
    EnsureGrid();
    RefreshStepFlags();
    FindTouchingPairs(_scratchPairs);

    std::vector<Pair> exits;
    std::vector<Pair> enters;
    // Both lists must be sorted for set_difference. With (1,2), (1,3) before and (1,3), (2,4) now,
    // the exit is (1,2) and the enter is (2,4).
    std::set_difference(_touching.begin(), _touching.end(), _scratchPairs.begin(),
                        _scratchPairs.end(), std::back_inserter(exits));
    std::set_difference(_scratchPairs.begin(), _scratchPairs.end(), _touching.begin(),
                        _touching.end(), std::back_inserter(enters));
    // The new pairs are stored before any call goes out, so a pair whose notification is skipped
    // still counts as touching and does not enter again next step while contact lasts.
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

// Works from serials because an area that was disabled and enabled again has a new one. Its old
// pair then leads to an empty or missing slot and is dropped without a call.
void PhysicsWorld::NotifySide(std::uint64_t own, std::uint64_t other, bool enter) {
    // Listeners may change anything, so everything is checked again before each call and no
    // pointer is kept across one. Slot indices hold: slots are never compacted during a step.
    const std::size_t ownSlot = FindSlot(own);
    const std::size_t otherSlot = FindSlot(other);
    if (ownSlot == kNoSlot || otherSlot == kNoSlot) {
        return;
    }
    // Areas and the component list are fetched anew on each round, as a listener may have added
    // components or disabled an area. An index survives a reallocation of the list where an
    // iterator would not.
    for (std::size_t i = 0;; ++i) {
        TriggerArea* ownArea = AreaInPlayAt(ownSlot);
        TriggerArea* otherArea = AreaInPlayAt(otherSlot);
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
        if (ContactListener* listener = ListenerAt(_slots[ownSlot], i)) {
            if (enter) {
                listener->OnContactEnter(*ownArea, *otherArea);
            } else {
                listener->OnContactExit(*ownArea, *otherArea);
            }
        }
    }
}

// Unlike InPlay, this asks the area itself whether it is active and enabled now, and does not look
// at `placed`.
TriggerArea* PhysicsWorld::AreaInPlayAt(std::size_t index) const {
    TriggerArea* area = _slots[index].area;
    if (area == nullptr || !area->IsActiveAndEnabled() || AwaitingDestruction(*area)) {
        return nullptr;
    }
    return area;
}

// The version check makes the cache follow components that a listener added or removed between two
// calls of the same notification loop.
ContactListener* PhysicsWorld::ListenerAt(Slot& slot, std::size_t index) {
    const SceneObject& object = slot.area->GetObject();
    if (!slot.listensKnown || slot.componentsVersion != object.ComponentsVersion()) {
        RefreshListeners(slot);
    }
    return index < slot.listenerAt.size() ? slot.listenerAt[index] : nullptr;
}

void PhysicsWorld::RefreshListeners(Slot& slot) {
    const SceneObject& object = slot.area->GetObject();
    slot.listenerAt.clear();
    slot.listens = false;
    for (const auto& component : object.Components()) {
        auto* listener = ComponentCast<ContactListener>(component.get());
        // Components that are not listeners get a null entry, so positions here match those in the
        // object's component list. Disabled listeners are recorded too; NotifySide tests their
        // state before calling.
        slot.listenerAt.push_back(listener);
        slot.listens = slot.listens || listener != nullptr;
    }
    slot.componentsVersion = object.ComponentsVersion();
    slot.listensKnown = true;
}

std::vector<TriggerArea*> PhysicsWorld::Overlap(const TriggerArea& area) {
    std::vector<TriggerArea*> found;
    if (area._world != this) {
        Log::Warning("overlap query for the area on '" + area.GetObject().Path() +
                     "', which is not enabled on an active object; nothing found");
        return found;
    }
    Sync();
    EnsureGrid();
    const std::size_t own = FindSlot(area._serial);
    // A registered area can still fail this test when it or an ancestor awaits destruction; the
    // result is then empty without a warning.
    if (own == kNoSlot || !InPlay(_slots[own])) {
        return found;
    }
    const WorldShape& shape = _slots[own].shape;
    _candidates.clear();
    // The search uses the same touch slop as the grid build, and the exact test below then removes
    // neighbours that are merely near.
    _grid.Query(shape.Min(), shape.Max(), WorldShape::kTouchSlop, _candidates);
    for (const std::size_t i : _candidates) {
        if (i != own && InPlay(_slots[i]) && shape.Touches(_slots[i].shape)) {
            found.push_back(_slots[i].area);
        }
    }
    return found;
}

std::vector<TriggerArea*> PhysicsWorld::OverlapCircle(Vec2 centre, float radius) {
    std::vector<TriggerArea*> found;
    // Writing the test as !(radius >= 0) also refuses NaN. A zero radius is accepted and acts as a
    // point query.
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(centre.x) ||
        !std::isfinite(centre.y)) {
        Log::Warning("overlap circle query with centre (" + std::to_string(centre.x) + ", " +
                     std::to_string(centre.y) + ") and radius " + std::to_string(radius) +
                     " refused; nothing found");
        return found;
    }
    Sync();
    EnsureGrid();
    const WorldShape circle = WorldShape::Circle(centre, radius);
    _candidates.clear();
    _grid.Query(circle.Min(), circle.Max(), WorldShape::kTouchSlop, _candidates);
    for (const std::size_t i : _candidates) {
        if (InPlay(_slots[i]) && circle.Touches(_slots[i].shape)) {
            found.push_back(_slots[i].area);
        }
    }
    return found;
}

// Tests every slot directly and does not use the grid, so Sync is enough here and EnsureGrid is
// not called.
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
    // A unit direction makes ray distances world units: direction (3, 4) becomes (0.6, 0.8), and
    // an entry at distance 10 lies at origin + (6, 8).
    const Vec2 unit = direction / norm;
    for (const Slot& slot : _slots) {
        if (!InPlay(slot)) {
            continue;
        }
        if (const auto distance = slot.shape.RayEntry(origin, unit, length)) {
            hits.push_back({slot.area, origin + unit * *distance, *distance});
        }
    }
    // Hits were collected in slot order, so a stable sort leaves equal distances in registration
    // order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine
