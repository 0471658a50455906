// Contact notifications: once per entry, in registration order, only between areas taking part,
// and safe when listeners hide, destroy or create objects while they are told.
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "PhysicsTestSupport.h"

namespace engine {
namespace {

using test::PhysicsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test lays out a few areas, attaches journals to some of them, advances the world and
// compares the text the journals wrote with the exact list expected. The journals write to the
// fixture's `contacts`, which is cleared between phases so that each comparison covers one phase.
// Creation and enabling order matter in this setup, because they set the registration order and
// with it the order of the lines. One test swaps the journal for a recorder of pointer pairs and
// checks 200 random areas against a test of every pair.
class ContactTest : public PhysicsTest {};

// The circles touch when their distance is at most 0.5 + 0.5 = 1. At 0.8 they overlap for four
// frames, yet each side is told once, so an enter reports a change and not a state.
TEST_F(ContactTest, EnterOncePerEntryAndAgainAfterLeaving) {
    CircleArea* a = Circle("a", {0, 0}, 0.5f);
    CircleArea* b = Circle("b", {5, 0}, 0.5f);
    Listen(a);
    Listen(b);
    Frames(1);
    EXPECT_THAT(contacts, IsEmpty());

    MoveTo(b, {0.8f, 0});
    Frames(4);
    EXPECT_THAT(contacts, ElementsAre("a enter b", "b enter a"));

    contacts.clear();
    MoveTo(b, {5, 0});
    Frames(2);
    EXPECT_THAT(contacts, ElementsAre("a exit b", "b exit a"));

    contacts.clear();
    // The distance 1 equals the sum of the radii, so this fixes the edge case: a shared boundary
    // point counts as contact. The exit in between is what allows a second enter.
    MoveTo(b, {1, 0});  // exactly touching
    Frames(2);
    EXPECT_THAT(contacts, ElementsAre("a enter b", "b enter a"));
}

// The circle and the box share a centre and overlap fully, so only their common object keeps the
// pair out of the journal.
TEST_F(ContactTest, AreasOfOneObjectDoNotTouchEachOther) {
    SceneObject* tank = Place("tank", {0, 0});
    tank->AddComponent<CircleArea>(1.0f);
    tank->AddComponent<BoxArea>(Vec2{1, 1});
    // The journal goes on the object, so this one listener hears for the box as well as the
    // circle.
    Listen(tank->GetComponent<CircleArea>());
    Frames(1);
    EXPECT_THAT(contacts, IsEmpty());

    // Another object touching both areas is told once per area.
    Listen(Circle("enemy", {0.6f, 0}, 0.2f));
    // The enemy spans x from 0.4 to 0.8, reaching into the circle (to 1) and the box (to 0.5).
    // That makes two pairs with two sides each. The journal writes object names, so the two pairs
    // read the same.
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("tank enter enemy", "enemy enter tank", "tank enter enemy",
                                      "enemy enter tank"));
}

// All four circles have radius 1 and lie close enough that each of the six pairs touches, giving
// twelve lines. Pairs are sorted by their earlier area, then by their later one, and within a pair
// the earlier area is told first.
TEST_F(ContactTest, OrderFollowsRegistrationNotNames) {
    Listen(Circle("C", {0, 0}, 1));
    Listen(Circle("A", {0.5f, 0}, 1));
    TriggerArea* b = Circle("B", {0, 0.5f}, 1);
    Listen(b);
    // Made first, enabled last: it counts from its enabling.
    SceneObject* late = Place("Z", {0.2f, 0.2f}, nullptr, false);
    Listen(late->AddComponent<CircleArea>(1.0f));
    late->SetActive(true);
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("C enter A", "A enter C", "C enter B", "B enter C",
                                      "C enter Z", "Z enter C", "A enter B", "B enter A",
                                      "A enter Z", "Z enter A", "B enter Z", "Z enter B"));

    // Leaving and coming back (here by disabling) moves an area to the end and enters again.
    contacts.clear();
    // No step runs between the two calls, and the expected list has no exit lines: the old
    // contacts are dropped without a word and only the new enters are told. The order is now C, A,
    // Z, B.
    b->SetEnabled(false);
    b->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("C enter B", "B enter C", "A enter B", "B enter A",
                                      "Z enter B", "B enter Z"));
}

// The three circles would all touch if they took part, so the empty journal comes from the
// disabled component and the inactive parent alone.
TEST_F(ContactTest, DisabledAreasAndInactiveObjectsTakeNoPart) {
    Listen(Circle("a", {0, 0}, 1));
    TriggerArea* off = Circle("off", {0.5f, 0}, 1);
    Listen(off);
    off->SetEnabled(false);
    SceneObject* parent = Place("parent", {0, 0}, nullptr, false);
    TriggerArea* hidden = Circle("hidden", {0, 0}, 1, parent);
    Listen(hidden);
    Frames(2);
    EXPECT_THAT(contacts, IsEmpty());

    // The order of these two lines decides the result below: `off` registers before `hidden`, so
    // it comes first in their common pair.
    off->SetEnabled(true);
    parent->SetActive(true);
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("a enter off", "off enter a", "a enter hidden",
                                      "hidden enter a", "off enter hidden", "hidden enter off"));
}

TEST_F(ContactTest, DisabledListenersAreNotTold) {
    TriggerArea* a = Circle("a", {0, 0}, 1);
    // This disables the journal and leaves the area enabled. The area therefore still makes
    // contacts, and b hears about a although a's own side stays silent.
    Listen(a)->SetEnabled(false);
    Listen(Circle("b", {0.5f, 0}, 1));
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("b enter a"));
}

TEST_F(ContactTest, ListenerDestroyingTheOtherObjectIsSafe) {
    // The bullet frees each enemy it meets at once, while the step is still telling others.
    TriggerArea* bullet = Circle("bullet", {0, 0}, 1);
    // The bullet registered first, so it is told before the enemy in each pair. By the time the
    // enemy's turn comes the enemy is freed, which is why no "e1 enter bullet" appears.
    Listen(bullet, [this](TriggerArea&, TriggerArea& other) {
        SceneObject::Destroy(&other.GetObject());
        // Flushing here frees the object inside the notification instead of leaving it queued, so
        // the step must not go back to areas it had lined up earlier.
        engine->FlushDestroyQueue();
    });
    for (const char* name : {"e1", "e2", "e3"}) {
        SceneObject* enemy = Place(name, {0.5f, 0});
        Listen(enemy->AddComponent<CircleArea>(0.5f));
        enemy->AddComponent<BoxArea>(Vec2{0.5f, 0.5f});  // two areas, one object to free
    }
    Frames(1);
    // One line per enemy, although each has two areas touching the bullet: the pair with the
    // second area is dropped once its object is gone.
    EXPECT_THAT(contacts, ElementsAre("bullet enter e1", "bullet enter e2", "bullet enter e3"));
    EXPECT_EQ(World().Areas().size(), 1u);
    EXPECT_EQ(SceneObject::Find("e2"), nullptr);
    Frames(1);
    // The count stays at three because areas that were destroyed produce no exit lines in the next
    // step.
    EXPECT_EQ(contacts.size(), 3u);
}

TEST_F(ContactTest, DestroyRequestedDuringTheStepEndsThatObjectsPart) {
    TriggerArea* mine = Circle("mine", {0, 0}, 1);
    // Nothing is flushed here, unlike in the test above, so the object still exists for the rest
    // of the step. The request alone must silence it.
    Listen(mine, [](TriggerArea& own, TriggerArea&) { SceneObject::Destroy(&own.GetObject()); });
    Listen(Circle("e1", {0.5f, 0}, 0.5f));
    // e1 and e2 are 1.1 apart with radii adding up to 1, so they do not touch each other and each
    // possible line involves `mine`.
    Listen(Circle("e2", {-0.6f, 0}, 0.5f));
    Frames(1);
    // The other half of the same pair, "e1 enter mine", is missing too: a pair is checked again
    // before its second side is told.
    EXPECT_THAT(contacts, ElementsAre("mine enter e1"));
    EXPECT_EQ(SceneObject::Find("mine"), nullptr);
}

TEST_F(ContactTest, ListenerHidingItsObjectStopsItsNotificationsUntilShownAgain) {
    TriggerArea* bullet = Circle("bullet", {0, 0}, 1);
    Listen(bullet, [](TriggerArea& own, TriggerArea&) { own.GetObject().SetActive(false); });
    Listen(Circle("e1", {0.5f, 0}, 0.5f));
    Listen(Circle("e2", {-0.6f, 0}, 0.5f));
    Frames(1);
    // Hiding the bullet cancels both the rest of its pair with e1 and the whole pair with e2.
    EXPECT_THAT(contacts, ElementsAre("bullet enter e1"));
    EXPECT_FALSE(bullet->InWorld());

    contacts.clear();
    // Showing the object registers its area anew, behind e1 and e2. Now e1 is the earlier one and
    // is told first, then the bullet is told and hides itself before the pair with e2.
    bullet->GetObject().SetActive(true);
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("e1 enter bullet", "bullet enter e1"))
        << "back at the end of the registration order; hidden again after its first contact";
}

// The splash has radius 2 and covers both other circles, so it would have contacts in the first
// step if it joined at once. It registers during that step and comes last in the order of the next
// one.
TEST_F(ContactTest, AreaShownDuringTheStepTakesPartFromTheNextStep) {
    SceneObject* splash = Place("splash", {0, 0}, nullptr, false);
    Listen(splash->AddComponent<CircleArea>(2.0f));
    TriggerArea* bullet = Circle("bullet", {0, 0}, 0.1f);
    Listen(bullet, [splash](TriggerArea&, TriggerArea&) { splash->SetActive(true); });
    Listen(Circle("enemy", {0.05f, 0}, 0.1f));
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("bullet enter enemy", "enemy enter bullet"));
    contacts.clear();
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("bullet enter splash", "splash enter bullet",
                                      "enemy enter splash", "splash enter enemy"));
}

TEST_F(ContactTest, StepInsideAStepIsRefused) {
    // The inner call happens while the outer step is telling a, so it must return without stepping
    // and leave a log line. The outer step then finishes as usual with its single contact.
    Listen(Circle("a", {0, 0}, 1), [this](TriggerArea&, TriggerArea&) { World().Step(); });
    Circle("b", {0, 0}, 1);
    ScopedLogCapture log;
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("a enter b"));
    EXPECT_TRUE(log.Contains("during a physics step")) << log.Text();
}

TEST_F(ContactTest, EachEngineHasItsOwnWorld) {
    PhysicsWorld& first = World();
    EXPECT_EQ(&PhysicsWorld::Of(*engine), &first);
    EXPECT_EQ(PhysicsWorld::Current(), &first);
    Circle("a", {0, 0}, 1);
    EXPECT_EQ(first.Areas().size(), 1u);

    // `first` refers to the old engine's world and must not be used below this line. The reset
    // also has to come first: in the assignment alone, the new engine would be built while the old
    // one still existed.
    engine.reset();  // frees the objects, then the world
    engine = std::make_unique<Engine>();
    // World() looks the world up through the current engine on each call, so this already asks the
    // new one.
    EXPECT_THAT(World().Areas(), IsEmpty());
    EXPECT_EQ(&World().GetEngine(), engine.get());
    Listen(Circle("b", {0, 0}, 1));
    Circle("c", {0, 0}, 1);
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("b enter c"));
}

// Records (own, other) pairs, to compare the step against an exhaustive check.
class PairRecorder : public Component, public ContactListener {
  public:
    // Holds the vector by reference, so the vector must outlive each step that can notify this
    // component. Exits are not recorded, which lets the test compare enters only.
    explicit PairRecorder(std::vector<std::pair<TriggerArea*, TriggerArea*>>& pairs)
        : _pairs(pairs) {}
    void OnContactEnter(TriggerArea& own, TriggerArea& other) override {
        _pairs.emplace_back(&own, &other);
    }

  private:
    std::vector<std::pair<TriggerArea*, TriggerArea*>>& _pairs;
};

// The index in `areas` equals the registration order, so the nested loops build the expected calls
// in the very order the step should use. Comparing the vectors checks missing pairs, surplus pairs
// and order at once.
TEST_F(ContactTest, StepFindsExactlyThePairsAnExhaustiveCheckFinds) {
    std::vector<std::pair<TriggerArea*, TriggerArea*>> told;
    // A fixed seed repeats the layout from run to run with the same standard library. The
    // distributions may give other values with another one.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-2.8f, 2.8f);
    std::uniform_real_distribution<float> y(-5, 5);
    std::uniform_real_distribution<float> size(0.05f, 0.6f);
    std::uniform_real_distribution<float> angle(0, 360);
    std::vector<TriggerArea*> areas;
    for (int i = 0; i < 200; ++i) {
        SceneObject* object = Place("o" + std::to_string(i), {x(random), y(random)});
        object->GetTransform().SetLocalEulerAngles({0, 0, angle(random)});
        if (i % 2 == 0) {
            areas.push_back(object->AddComponent<CircleArea>(size(random)));
        } else {
            areas.push_back(object->AddComponent<BoxArea>(Vec2{size(random), size(random)}));
        }
        object->AddComponent<PairRecorder>(told);
    }

    std::vector<std::vector<bool>> before(areas.size(), std::vector<bool>(areas.size(), false));
    for (int round = 0; round < 4; ++round) {
        told.clear();
        std::vector<std::pair<TriggerArea*, TriggerArea*>> expected;
        // Only cells with i < j are used. Keeping the earlier state beside the new one separates a
        // fresh contact from one that lasts from the previous round.
        std::vector<std::vector<bool>> now = before;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                // Shapes are computed straight from the areas, so the expected list does not
                // depend on what the world has stored.
                now[i][j] = areas[i]->ComputeWorldShape().Touches(areas[j]->ComputeWorldShape());
                if (now[i][j] && !before[i][j]) {
                    expected.emplace_back(areas[i], areas[j]);
                    expected.emplace_back(areas[j], areas[i]);
                }
            }
        }
        World().Step();
        ASSERT_EQ(told, expected) << "round " << round;
        // Guards against a round in which both lists are empty and the comparison proves nothing.
        EXPECT_FALSE(expected.empty()) << "round " << round << " should have some contacts";
        before = now;
        // Moving everything after the check makes the next round contain new contacts, ended ones
        // and a few that last.
        for (TriggerArea* area : areas) {
            MoveTo(area, {x(random), y(random)});
        }
    }
}

TEST_F(ContactTest, OnlyPairsWithAListenerAreTrackedAndALateListenerHearsTheEnter) {
    // Two silent areas (enemies) touching: nobody can hear them, so no pair is made.
    CircleArea* enemyA = Circle("enemyA", {0, 0}, 1);
    Circle("enemyB", {0.5f, 0}, 1);
    World().Step();
    EXPECT_TRUE(contacts.empty());

    // A listener added to one of them later hears the contact that is already there.
    Listen(enemyA);
    // The circles have not moved since the last step, so this enter shows that a pair nobody could
    // hear was not marked as already told.
    World().Step();
    EXPECT_THAT(contacts, ElementsAre("enemyA enter enemyB"));

    // A listening bullet among silent areas hears each of them, in registration order.
    contacts.clear();
    // Registered last, so it is the second side in both pairs. enemyB has no journal and adds no
    // line, and the pair of enemies is not told again.
    CircleArea* bullet = Circle("bullet", {0.25f, 0}, 0.1f);
    Listen(bullet);
    World().Step();
    EXPECT_THAT(contacts,
                ElementsAre("enemyA enter bullet", "bullet enter enemyA", "bullet enter enemyB"));
}

}  // namespace
}  // namespace engine
