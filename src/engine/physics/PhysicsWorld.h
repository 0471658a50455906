// The trigger system of one engine: which areas touch, contact notifications, overlap and ray
// queries.
//
// Design. Each Engine has at most one PhysicsWorld, made on first use by PhysicsWorld::Of. The
// Engine cannot know physics, so the world's lifetime is tied to it through the frame hook: the
// world registers its step as a FramePhase::Physics hook whose callable holds the only owning
// reference, so the world is freed when the engine frees its hooks, which is after every scene
// object (and so every area) is gone. A small registry keyed by Engine* finds the world again;
// the world's destructor takes it out, so a later engine at the same address gets a new world.
//
// Areas join in OnEnable and leave in OnDisable. Each joining gets a fresh registration number,
// and "registration order" everywhere below means the order of those numbers: the order in
// which the areas were last enabled. An area that leaves and comes back goes to the end.
//
// World shapes are cached per area and recomputed only when the area's size or offset, or a
// transform from its object up to the root, has changed since (Transform change stamps), so a
// query still sees where objects are now. The cached bounds go into a uniform grid
// (SpatialGrid), kept across steps (only the areas that moved are placed again), so that a query
// or a contact search visits only nearby areas. An area whose object (or an ancestor) or which
// itself is waiting for destruction takes no part.
//
// The step tracks only the pairs somebody can hear: at least one of the two objects has a
// ContactListener component (enabled or not). Pairs of two silent areas (enemy with enemy) are
// never made, so crowds of them cost nothing but their own shapes. A listening area finds its
// partners through the grid, then the exact test. A pair touching now and not at the previous step
// is an enter; one touching then and not now (both still taking part) is an exit. Notifications go
// out exits first, then enters; within each, pairs in registration order of their earlier area,
// then of their later one; for each pair the earlier area's object hears first (own = its area),
// then the other's; on each object its enabled ContactListener components in component order.
// Listeners may enable, disable, create or destroy anything: before each call the step checks
// again that both areas still take part and skips the rest of that pair if not. Areas enabled
// during the step take part from the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/SpatialGrid.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class ContactListener;
class Engine;
class TriggerArea;

/// One area met by a ray.
struct RayHit {
    TriggerArea* area = nullptr;
    Vec2 point;          // world units; the origin when the ray starts inside the area
    float distance = 0;  // world units along the ray from its origin
};

class PhysicsWorld {
  public:
    /// The world of `engine`, made on first use; it lives as long as the engine.
    [[nodiscard]] static PhysicsWorld& Of(Engine& engine);
    /// The world of the running engine, or nullptr (logged) when no engine runs.
    [[nodiscard]] static PhysicsWorld* Current();

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Finds touching pairs and sends contact notifications. The engine runs it at the start of
    /// every frame; calling it again during a step is refused (logged).
    void Step();

    /// Every area taking part that touches `area` (itself excluded; other areas of its object
    /// included), in registration order. Empty (logged) when `area` takes no part. The pointers
    /// are valid until the areas are destroyed.
    [[nodiscard]] std::vector<TriggerArea*> Overlap(const TriggerArea& area);
    /// Every area taking part that touches the circle (world units), in registration order.
    /// A negative or non-finite radius gives an empty list (logged).
    [[nodiscard]] std::vector<TriggerArea*> OverlapCircle(Vec2 centre, float radius);
    /// Every area met by the ray from `origin` along `direction` (any length, not zero) within
    /// `length` world units, nearest first; equal distances in registration order.
    [[nodiscard]] std::vector<RayHit> RayCast(Vec2 origin, Vec2 direction, float length);

    /// Areas registered now (enabled on active objects), in registration order.
    [[nodiscard]] std::vector<TriggerArea*> Areas() const;
    /// The engine this world belongs to.
    [[nodiscard]] Engine& GetEngine() const { return _engine; }

  private:
    friend class TriggerArea;

    struct Slot {
        TriggerArea* area = nullptr;  // nullptr once the area left; the slot goes at compaction
        std::uint64_t serial = 0;
        WorldShape shape;
        std::uint64_t syncedAt = 0;  // the Transform stamp at which `shape` was computed
        bool placed = false;         // `shape` is the area's current one (and it is registered)
        bool listens = false;        // its object has a ContactListener component
        std::vector<ContactListener*> listenerAt;  // per component of the object, or nullptr
        std::uint32_t componentsVersion = 0;       // of the object when those were found
        bool listensKnown = false;
    };
    struct Pair {
        std::uint64_t first = 0;  // registration numbers, first < second
        std::uint64_t second = 0;
        auto operator<=>(const Pair&) const = default;
    };

    explicit PhysicsWorld(Engine& engine);

    void Register(TriggerArea& area);
    void Unregister(TriggerArea& area);
    /// Drops the slots of areas that left (never during a step: the step keeps slot indices).
    void Compact();
    /// Brings every registered area's world shape up to date (only those that moved).
    void Sync();
    /// Brings the grid up to date: the slots that changed are moved in it, or it is built anew
    /// after a compaction or when its geometry no longer suits the areas.
    void EnsureGrid();
    /// Finds for each slot whether its object has a contact listener (when its components
    /// changed) and whether it takes part now.
    void RefreshStepFlags();
    void FindTouchingPairs(std::vector<Pair>& out);
    /// The slot's area is registered and neither it nor an ancestor awaits destruction.
    [[nodiscard]] bool InPlay(const Slot& slot) const;
    /// The slot of a registration number, or npos.
    [[nodiscard]] std::size_t FindSlot(std::uint64_t serial) const;
    void Notify(const Pair& pair, bool enter);
    void NotifySide(std::uint64_t own, std::uint64_t other, bool enter);
    [[nodiscard]] TriggerArea* AreaInPlayAt(std::size_t index) const;
    /// The listener that the object's component `index` is, or nullptr; the cache follows the
    /// object's components.
    [[nodiscard]] ContactListener* ListenerAt(Slot& slot, std::size_t index);
    void RefreshListeners(Slot& slot);

    Engine& _engine;
    std::vector<Slot> _slots;  // sorted by serial (registration order)
    std::size_t _vacant = 0;   // slots whose area left
    std::uint64_t _nextSerial = 1;
    std::vector<Pair> _touching;  // sorted; the pairs touching at the last step
    std::vector<Pair> _scratchPairs;
    SpatialGrid _grid;
    std::vector<SpatialGrid::Bounds> _gridBounds;
    std::vector<std::uint8_t> _gridInclude;
    std::vector<std::size_t> _candidates;  // of a query
    std::vector<std::uint8_t> _inPlay;     // per slot, during a step
    std::vector<std::uint8_t> _seeks;      // per slot, during a step: in play and listening
    std::uint64_t _syncedStamp = 0;        // Transform::LatestStamp() after the last sync
    bool _slotsChanged = true;             // an area joined or left since the last sync
    bool _gridRebuild = true;              // the grid is built anew at the next use
    std::vector<std::size_t> _gridMoved;   // slots to place again in the grid at its next use
    bool _stepping = false;
};

}  // namespace engine
