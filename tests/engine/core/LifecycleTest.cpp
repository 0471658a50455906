// Component lifecycle order: creation on first activation, enabling, Start, destroy at frame end.
#include <gtest/gtest.h>

#include "support/EngineTest.h"

namespace engine {
namespace {

using test::EngineTest;
using ::testing::ElementsAre;

// Records component callbacks in a shared journal and compares their order with the expected one.
// `Make` creates objects, `Record` attaches a component that writes entries such as "o.Awake", and
// `Frames` advances the engine. Awake and OnEnable are entered as soon as an object is active,
// Start needs a frame, and destruction waits for the end of one. Updates are counted on the
// recorder and do not appear in the journal.
class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, ActiveObjectAwakesAtOnceAndStartsOnFirstFrame) {
    SceneObject* object = Make("o");
    auto* r = Record(object, "o");
    EXPECT_THAT(journal, ElementsAre("o.Awake", "o.OnEnable"));
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("o.Awake", "o.OnEnable", "o.Start"));
    // Start and the first Update fall in the same frame, so three frames in total give three
    // updates.
    EXPECT_EQ(r->updates, 1);
    Frames(2);
    EXPECT_EQ(r->updates, 3);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationOnly) {
    SceneObject* object = Make("o", nullptr, false);
    Record(object, "o");
    Frames(1);
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("o.Awake", "o.OnEnable", "o.OnDisable", "o.OnEnable"));
}

TEST_F(LifecycleTest, ActivationRunsParentFirstAndDeactivationChildrenFirst) {
    SceneObject* parent = Make("p", nullptr, false);
    // The child is active itself but held back by its parent, so neither object wakes until `p` is
    // switched on.
    SceneObject* child = Make("c", parent);
    Record(parent, "p");
    Record(child, "c");
    parent->SetActive(true);
    parent->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable",
                                     "c.OnDisable", "p.OnDisable"));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotEnableOrUpdate) {
    SceneObject* object = Make("o", nullptr, false);
    auto* r = Record(object, "o");
    // Disabling before the first activation separates the two steps: Awake depends on the object
    // being active, OnEnable also on the component being enabled.
    r->SetEnabled(false);
    object->SetActive(true);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("o.Awake"));
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("o.Awake", "o.OnEnable", "o.Start"));
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    SceneObject* parent = Make("p");
    SceneObject* child = Make("c", parent);
    Record(parent, "p");
    Record(child, "c");
    journal.clear();
    SceneObject::Destroy(parent);
    EXPECT_EQ(SceneObject::Find("c"), child) << "still there until the frame ends";
    EXPECT_TRUE(journal.empty());
    Frames(1);
    // The child is torn down completely before its parent's first callback. Neither object gets a
    // Start, although this is their first frame, because destruction was already requested.
    EXPECT_THAT(journal, ElementsAre("c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"));
    EXPECT_EQ(SceneObject::Find("p"), nullptr);
    EXPECT_EQ(engine->ActiveScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingChildAndParentInOneFrameFreesEachOnce) {
    SceneObject* parent = Make("p");
    SceneObject* child = Make("c", parent);
    Record(child, "c");
    SceneObject::Destroy(child);
    SceneObject::Destroy(parent);
    // The child is now marked twice directly and once through its parent. The teardown must still
    // visit it only once, or it would be freed again.
    SceneObject::Destroy(child);
    Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.OnDestroy"), 1);
    EXPECT_EQ(engine->ActiveScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateJoinNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* journal = nullptr;
        int updates = 0;
        void Update() override {
            // The counter limits spawning to the first update; otherwise the second frame would
            // add another recorder and more entries.
            if (updates++ == 0) {
                SceneObject* spawned = SceneObject::Create("spawned");
                spawned->AddComponent<test::Recorder>("s", *journal);
            }
        }
    };
    auto* spawner = Make("spawner")->AddComponent<Spawner>();
    spawner->journal = &journal;
    Frames(1);
    // The new object wakes inside the running Update, but its Start is left to the next frame.
    EXPECT_THAT(journal, ElementsAre("s.Awake", "s.OnEnable"));
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("s.Awake", "s.OnEnable", "s.Start"));
}

TEST_F(LifecycleTest, DestroyedComponentIsRemovedAtFrameEnd) {
    SceneObject* object = Make("o");
    auto* r = Record(object, "r");
    Component::Destroy(r);
    // Lookups stop returning the component as soon as destruction is requested, while its
    // OnDisable and OnDestroy come only at the end of the frame.
    EXPECT_EQ(object->GetComponent<test::Recorder>(), nullptr);
    Frames(1);
    // No Start (and so no Update) once destruction was asked for.
    EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"));
    EXPECT_TRUE(object->Components().empty());
}

TEST_F(LifecycleTest, EngineShutdownDestroysEverythingOnce) {
    Record(Make("a"), "a");
    Record(Make("b", nullptr, false), "b");
    // Shutdown tears down without a frame being run, and `a` gets OnDisable and OnDestroy although
    // it was never started.
    engine.reset();
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"))
        << "b never woke, so it gets no OnDestroy";
}

}  // namespace
}  // namespace engine
