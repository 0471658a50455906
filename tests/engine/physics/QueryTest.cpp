// Overlap and ray queries: what they find, in which order, and how they refuse bad input.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace engine {
namespace {

using test::PhysicsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests place areas, ask the world for overlaps or ray hits and compare names, order and
// distances with values worked out by hand. Many of them move, scale or hide something between two
// queries without a step, because a query has to answer for the present state. A randomised test
// does the same with 150 areas and takes its expected answers from a scan over all registered
// areas. Input that cannot be answered must give an empty result and a log line.
class QueryTest : public PhysicsTest {};

// The queried area itself is left out of its own result. `far` is 3 away with a reach of 1.5,
// while `a` at 1.5 touches exactly and counts.
TEST_F(QueryTest, OverlapListsTouchingAreasInRegistrationOrder) {
    CircleArea* range = Circle("range", {0, 0}, 1);
    Circle("far", {3, 0}, 0.5f);
    // Keeps the object so that the whole object, not just the area, can be switched off and on
    // below.
    SceneObject& b = Box("b", {0.5f, 0}, {0.2f, 0.2f})->GetObject();
    Circle("a", {-1.5f, 0}, 0.5f);  // exactly touching
    Circle("c", {0, 0.5f}, 0.1f);
    EXPECT_THAT(Names(World().Overlap(*range)), ElementsAre("b", "a", "c"));

    // Moving objects does not change the order; re-enabling one moves it to the end.
    MoveTo(range, {-0.2f, 0.1f});
    EXPECT_THAT(Names(World().Overlap(*range)), ElementsAre("b", "a", "c"));
    b.SetActive(false);
    b.SetActive(true);
    EXPECT_THAT(Names(World().Overlap(*range)), ElementsAre("a", "c", "b"));
    // Steps must not restore the earlier order, so the same answer is expected after three frames.
    Frames(3);
    EXPECT_THAT(Names(World().Overlap(*range)), ElementsAre("a", "c", "b"));
}

TEST_F(QueryTest, OverlapSeesMovesMadeSinceTheLastStep) {
    CircleArea* range = Circle("range", {0, 0}, 1);
    CircleArea* enemy = Circle("enemy", {5, 0}, 0.5f);
    Frames(1);
    EXPECT_THAT(World().Overlap(*range), IsEmpty());
    // Distance 1.2 is within 1 + 0.5. No frame runs before the query, so a result from the last
    // step's positions would still be empty.
    MoveTo(enemy, {1.2f, 0});
    EXPECT_THAT(Names(World().Overlap(*range)), ElementsAre("enemy"));
    // A changed radius has to count at once as well: the reach shrinks to 0.6 + 0.5 = 1.1, just
    // short of 1.2.
    range->SetRadius(0.6f);
    EXPECT_THAT(World().Overlap(*range), IsEmpty());
}

TEST_F(QueryTest, OverlapSeesMovesOfAParentAndReparenting) {
    CircleArea* range = Circle("range", {0, 0}, 1);
    SceneObject* column = Place("column", {5, 0});
    Circle("enemy", {0, 0}, 0.5f, column);
    SceneObject* other = Place("other", {-5, 0});
    EXPECT_THAT(World().Overlap(*range), IsEmpty());

    // Only the parent moves. The enemy's local place stays (0, 0), so its world place becomes
    // (1.2, 0) and the change has to reach the child's area.
    column->GetTransform().SetLocalPosition({1.2f, 0, 0});
    EXPECT_THAT(Names(World().Overlap(*range)), ElementsAre("enemy"));
    // The enemy sits at the parent's origin, so scaling leaves its centre alone and shrinks its
    // radius to 0.05. The reach of 1.05 no longer covers 1.2.
    column->GetTransform().SetLocalScale({0.1f, 0.1f, 1});
    EXPECT_THAT(World().Overlap(*range), IsEmpty());
    column->GetTransform().SetLocalScale({1, 1, 1});
    EXPECT_THAT(Names(World().Overlap(*range)), ElementsAre("enemy"));

    Transform& enemy = *column->GetTransform().Find("enemy");
    enemy.SetParent(&other->GetTransform(), false);  // local values kept: now at (-5, 0)
    EXPECT_THAT(World().Overlap(*range), IsEmpty());
    // The enemy stays at (-5, 0), so its local x becomes -5 - 1.2 = -6.2. Setting it to zero below
    // puts the enemy back on the column.
    enemy.SetParent(&column->GetTransform(), true);  // world place kept
    EXPECT_THAT(World().Overlap(*range), IsEmpty());
    enemy.SetLocalPosition({0, 0, 0});
    EXPECT_THAT(Names(World().Overlap(*range)), ElementsAre("enemy"));
}

TEST_F(QueryTest, QueriesMatchAnExhaustiveCheckWhileAreasMove) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(-2.8f, 2.8f);
    std::uniform_real_distribution<float> y(-5, 5);
    std::uniform_real_distribution<float> size(0.05f, 0.6f);
    std::vector<TriggerArea*> areas;
    std::vector<SceneObject*> holders;
    for (int i = 0; i < 6; ++i) {
        holders.push_back(Place("holder" + std::to_string(i), {0, 0}));
    }
    for (int i = 0; i < 150; ++i) {
        // Every third area hangs from a holder, so its world place can change without its own
        // transform being touched.
        SceneObject* parent = i % 3 == 0 ? holders[static_cast<std::size_t>(i % 6)] : nullptr;
        SceneObject* object = Place("o" + std::to_string(i), {x(random), y(random)}, parent);
        if (i % 2 == 0) {
            areas.push_back(object->AddComponent<CircleArea>(size(random)));
        } else {
            areas.push_back(object->AddComponent<BoxArea>(Vec2{size(random), size(random)}));
        }
    }
    for (int round = 0; round < 20; ++round) {
        // Some areas move, some holders move (their children with them), some radii change.
        for (std::size_t i = 0; i < areas.size(); i += 1 + static_cast<std::size_t>(round % 4)) {
            MoveTo(areas[i], {x(random), y(random)});
        }
        holders[static_cast<std::size_t>(round % 6)]->GetTransform().SetLocalPosition(
            {x(random) * 0.2f, y(random) * 0.2f, 0});
        // Even indices hold circles, so the cast succeeds for each round. The new radius can reach
        // 1.8, three times the largest one at the start.
        if (auto* circle = dynamic_cast<CircleArea*>(areas[static_cast<std::size_t>(round * 2)])) {
            circle->SetRadius(size(random) * 3);
        }
        // Only rounds 0, 5, 10 and 15 step. In the others the queries must cope with moves made
        // since an earlier step.
        if (round % 5 == 0) {
            World().Step();
        }
        for (std::size_t q = 0; q < areas.size(); q += 7) {
            std::vector<TriggerArea*> expected;
            const WorldShape own = areas[q]->ComputeWorldShape();
            // Walking the world's own list gives the expected areas in registration order, so the
            // comparison covers the order too.
            for (TriggerArea* other : World().Areas()) {
                if (other != areas[q] && own.Touches(other->ComputeWorldShape())) {
                    expected.push_back(other);
                }
            }
            ASSERT_EQ(World().Overlap(*areas[q]), expected) << "round " << round << " area " << q;
        }
    }
}

TEST_F(QueryTest, OverlapIgnoresDisabledAreasAndInactiveObjects) {
    CircleArea* range = Circle("range", {0, 0}, 1);
    Circle("off", {0.5f, 0}, 0.5f)->SetEnabled(false);
    SceneObject* parent = Place("parent", {0, 0});
    Circle("child", {0, 0}, 0.5f, parent);
    Circle("other", {0, 0}, 0.5f);
    parent->SetActive(false);
    EXPECT_THAT(Names(World().Overlap(*range)), ElementsAre("other"));
    // A free circle has no area of its own to leave out, so `range` appears here although it was
    // missing from its own query above.
    EXPECT_THAT(Names(World().OverlapCircle({0, 0}, 0.1f)), ElementsAre("range", "other"));
}

// The box finds the circle on its own object. This differs from contacts, where areas of one
// object are never paired.
TEST_F(QueryTest, OverlapIncludesOtherAreasOfTheSameObject) {
    SceneObject* bullet = Place("bullet", {0, 0});
    auto* body = bullet->AddComponent<BoxArea>(Vec2{0.2f, 0.2f});
    bullet->AddComponent<CircleArea>(1.0f);
    EXPECT_THAT(Names(World().Overlap(*body)), ElementsAre("bullet"));
}

TEST_F(QueryTest, OverlapOfAnAreaNotTakingPartIsEmptyAndLogged) {
    SceneObject* parent = Place("Cell", {0, 0}, nullptr, false);
    // The area itself is enabled and only its parent is inactive. The log line must give the path
    // from the parent down, so that the object can be found.
    CircleArea* range = Circle("Range", {0, 0}, 1, parent);
    Circle("enemy", {0, 0}, 1);
    ScopedLogCapture log;
    EXPECT_THAT(World().Overlap(*range), IsEmpty());
    EXPECT_TRUE(log.Contains("Cell/Range")) << log.Text();
}

TEST_F(QueryTest, ObjectAwaitingDestructionIsNotFound) {
    CircleArea* range = Circle("range", {0, 0}, 1);
    SceneObject* parent = Place("parent", {0, 0});
    Circle("child", {0.5f, 0}, 0.2f, parent);
    Circle("stays", {-0.5f, 0}, 0.2f);
    // The destruction is only requested and no frame follows. The child has to vanish from queries
    // at once, along with the parent that was named.
    SceneObject::Destroy(parent);
    EXPECT_THAT(Names(World().Overlap(*range)), ElementsAre("stays"));
}

TEST_F(QueryTest, WorldScaleAppliesToRadiiInQueries) {
    SceneObject* canvas = Place("canvas", {0, 0});
    canvas->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    CircleArea* range = Circle("range", {0, 0}, 100, canvas);  // 1 world unit
    Circle("inside", {140, 0}, 50, canvas);                    // 1.4 away, reach 0.5
    Circle("outside", {160, 0}, 50, canvas);                   // 1.6 away
    EXPECT_THAT(Names(World().Overlap(*range)), ElementsAre("inside"));
    // The small circle ends at x = 1.055. `inside` begins at 1.4 - 0.5 = 0.9 and is hit, while
    // `outside` begins at 1.1 and `range` ends at 1, before the circle starts at 1.045.
    EXPECT_THAT(Names(World().OverlapCircle({1.05f, 0}, 0.005f)), ElementsAre("inside"));
}

TEST_F(QueryTest, TurnedBoxOverlap) {
    // A thin bar along the diagonal reaches (0.6, 0.6) only when turned by 45 degrees.
    BoxArea* bar = Box("bar", {0, 0}, {2, 0.1f}, 45);
    // The point lies about 0.85 from the centre along the diagonal, within the bar's half length
    // of 1. Unturned, the bar reaches only y = 0.05, far below the probe's lower edge at 0.55.
    CircleArea* probe = Circle("probe", {0.6f, 0.6f}, 0.05f);
    EXPECT_THAT(Names(World().Overlap(*bar)), ElementsAre("probe"));
    EXPECT_THAT(Names(World().Overlap(*probe)), ElementsAre("bar"));
    bar->GetTransform().SetLocalEulerAngles({0, 0, 0});
    EXPECT_THAT(World().Overlap(*bar), IsEmpty());
    // Turned through a parent, with scale on the parent.
    SceneObject* parent = Place("parent", {0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 0, 45});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    // Scale 2 turns 1 by 0.05 into 2 by 0.1, the same bar as before, now with the turn and size
    // coming from the parent.
    Box("child", {0, 0}, {1, 0.05f}, 0, parent);
    EXPECT_THAT(Names(World().Overlap(*probe)), ElementsAre("child"));
}

TEST_F(QueryTest, OverlapCircleRefusesANegativeRadius) {
    Circle("a", {0, 0}, 1);
    ScopedLogCapture log;
    // The circle around the origin would be found with any valid radius, so the empty result comes
    // from the refusal.
    EXPECT_THAT(World().OverlapCircle({0, 0}, -1), IsEmpty());
    EXPECT_TRUE(log.Contains("radius -1")) << log.Text();
}

TEST_F(QueryTest, RayCastListsHitsNearestFirst) {
    Circle("far", {4, 0}, 0.5f);
    Box("near", {1, 0}, {0.5f, 2}, 0);
    Circle("beside", {2, 3}, 0.5f);
    Circle("beyond", {20, 0}, 0.5f);
    // The direction has length 2, but distances come back in world units: 1.75 runs from x = -1 to
    // the box's edge at 0.75, and 4.5 to the far circle's edge at 3.5. `beyond` starts 20.5 away,
    // past the limit of 15. `far` was created first, so the order is by distance and not by
    // registration.
    const std::vector<RayHit> hits = World().RayCast({-1, 0}, {2, 0}, 15);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].area->GetObject().Name(), "near");
    EXPECT_NEAR(hits[0].distance, 1.75f, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 0.75f, 1e-4f);
    EXPECT_EQ(hits[1].area->GetObject().Name(), "far");
    EXPECT_NEAR(hits[1].distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hits[1].point.y, 0, 1e-4f);
}

TEST_F(QueryTest, RayStartingInsideAnAreaHitsItAtTheOrigin) {
    Circle("around", {0, 0}, 1);
    Box("ahead", {0, 3}, {1, 1}, 30);
    const std::vector<RayHit> hits = World().RayCast({0.2f, 0}, {0, 1}, 15);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].area->GetObject().Name(), "around");
    // Compared exactly, without a tolerance: a ray starting inside reports its own origin and not
    // the point where it leaves the circle.
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].point, (Vec2{0.2f, 0}));
    EXPECT_EQ(hits[1].area->GetObject().Name(), "ahead");
}

TEST_F(QueryTest, RayCastRefusesAZeroDirection) {
    Circle("a", {0, 0}, 1);
    ScopedLogCapture log;
    EXPECT_THAT(World().RayCast({0, 0}, {0, 0}, 5), IsEmpty());
    EXPECT_THAT(World().RayCast({0, 0}, {1, 0}, -5), IsEmpty());
    // One line for each refused call: the first has no direction, the second a negative length.
    EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
}

}  // namespace
}  // namespace engine
