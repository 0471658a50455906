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
// Every step and every query first reads all areas' world transforms (nothing is cached across
// calls, so a query always sees where objects are now). An area whose object (or an ancestor)
// or which itself is waiting for destruction takes no part.
//
// The step finds touching pairs with sweep and prune along the axis on which the areas are most
// spread, then the exact test. A pair touching now and not at the previous step is an enter;
// one touching then and not now (both still taking part) is an exit. Notifications go out exits
// first, then enters; within each, pairs in registration order of their earlier area, then of
// their later one; for each pair the earlier area's object hears first (own = its area), then
// the other's; on each object its enabled ContactListener components in component order.
// Listeners may enable, disable, create or destroy anything: before each call the step checks
// again that both areas still take part and skips the rest of that pair if not. Areas enabled
// during the step take part from the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/WorldShape.h"

namespace engine {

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
        bool live = false;  // taking part as of the last sync
    };
    struct Pair {
        std::uint64_t first = 0;  // registration numbers, first < second
        std::uint64_t second = 0;
        auto operator<=>(const Pair&) const = default;
    };
    struct SweepEntry {
        float min = 0;
        float max = 0;
        std::size_t slot = 0;
    };

    explicit PhysicsWorld(Engine& engine);

    void Register(TriggerArea& area);
    void Unregister(TriggerArea& area);
    /// Drops the slots of areas that left (never during a step: the step keeps slot indices).
    void Compact();
    /// Reads every area's world shape and whether it takes part.
    void Sync();
    void FindTouchingPairs(std::vector<Pair>& out);
    /// The slot of a registration number, or npos.
    [[nodiscard]] std::size_t FindSlot(std::uint64_t serial) const;
    /// The area of that registration if it is still registered and taking part, else nullptr.
    [[nodiscard]] TriggerArea* AreaInPlay(std::uint64_t serial) const;
    void Notify(const Pair& pair, bool enter);
    void NotifySide(std::uint64_t own, std::uint64_t other, bool enter);

    Engine& _engine;
    std::vector<Slot> _slots;  // sorted by serial (registration order)
    std::size_t _vacant = 0;   // slots whose area left
    std::uint64_t _nextSerial = 1;
    std::vector<Pair> _touching;  // sorted; the pairs touching at the last step
    std::vector<Pair> _scratchPairs;
    std::vector<SweepEntry> _sweep;
    bool _stepping = false;
};

}  // namespace engine
