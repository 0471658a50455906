// The end-of-frame destroy queue with everything queued at once: several components of one
// object, an object with its own components, an object queued twice, and destruction asked for
// from OnDestroy. Each case runs under the sanitizers, which catch any read of freed memory.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/EngineTest.h"

namespace engine {
namespace {

using test::EngineTest;
using test::Recorder;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

/// Destroys another component or object from its own OnDestroy.
class DestroysOnDestroy : public Component {
  public:
    Component* component = nullptr;
    SceneObject* object = nullptr;

  protected:
    void OnDestroy() override {
        Component::Destroy(component);
        SceneObject::Destroy(object);
    }
};

class DestroyQueueTest : public EngineTest {
  protected:
    [[nodiscard]] long Count(const std::string& entry) const {
        return std::count(journal.begin(), journal.end(), entry);
    }
};

TEST_F(DestroyQueueTest, SeveralComponentsOfOneObjectGoInOneFrame) {
    SceneObject* object = Make("o");
    Recorder* a = Record(object, "a");
    Recorder* b = Record(object, "b");
    Record(object, "kept");
    Recorder* c = Record(object, "c");
    Frames(1);
    journal.clear();
    Component::Destroy(c);
    Component::Destroy(a);
    Component::Destroy(b);
    Component::Destroy(a);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("c.OnDisable", "c.OnDestroy", "a.OnDisable", "a.OnDestroy",
                                     "b.OnDisable", "b.OnDestroy"));
    ASSERT_EQ(object->Components().size(), 1u);
    EXPECT_EQ(object->GetComponent<Recorder>(), object->Components()[0].get());
    Frames(1);
    EXPECT_EQ(object->GetComponent<Recorder>()->updates, 3) << "the kept one goes on updating";
}

TEST_F(DestroyQueueTest, ObjectAndItsComponentsGoInOneFrame) {
    SceneObject* parent = Make("p");
    SceneObject* child = Make("c", parent);
    Recorder* own = Record(parent, "p");
    Recorder* childOwn = Record(child, "c");
    Record(child, "c2");
    journal.clear();
    Component::Destroy(childOwn);
    Component::Destroy(own);
    SceneObject::Destroy(parent);
    Component::Destroy(childOwn);
    Frames(1);
    for (const char* name : {"p", "c", "c2"}) {
        EXPECT_EQ(Count(std::string(name) + ".OnDestroy"), 1) << name;
    }
    EXPECT_EQ(engine->ActiveScene().RootCount(), 0u);
}

TEST_F(DestroyQueueTest, ObjectQueuedTwiceAndFromItsOwnOnDestroyGoesOnce) {
    SceneObject* object = Make("o");
    Record(object, "o");
    auto* self = object->AddComponent<DestroysOnDestroy>();
    self->object = object;
    self->component = self;
    journal.clear();
    SceneObject::Destroy(object);
    SceneObject::Destroy(object);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("o.OnDisable", "o.OnDestroy"));
    EXPECT_EQ(engine->ActiveScene().RootCount(), 0u);
}

TEST_F(DestroyQueueTest, OnDestroyMayDestroyComponentsAnywhere) {
    // From a component's OnDestroy: a sibling, a component of another object (beside two more
    // queued ones of that object), and a whole third object.
    SceneObject* first = Make("first");
    SceneObject* second = Make("second");
    SceneObject* third = Make("third");
    auto* trigger = first->AddComponent<DestroysOnDestroy>();
    Recorder* sibling = Record(first, "sibling");
    auto* relay = first->AddComponent<DestroysOnDestroy>();
    Recorder* far1 = Record(second, "far1");
    Recorder* far2 = Record(second, "far2");
    Record(second, "far3");
    Record(third, "third");
    trigger->component = relay;
    trigger->object = third;
    relay->component = far1;
    auto* siblingKiller = second->AddComponent<DestroysOnDestroy>();
    siblingKiller->component = sibling;
    Frames(1);
    journal.clear();
    Component::Destroy(trigger);
    Component::Destroy(far2);
    Component::Destroy(siblingKiller);
    Frames(1);
    EXPECT_THAT(journal,
                UnorderedElementsAre("far2.OnDisable", "far2.OnDestroy", "sibling.OnDisable",
                                     "sibling.OnDestroy", "far1.OnDisable", "far1.OnDestroy",
                                     "third.OnDisable", "third.OnDestroy"));
    EXPECT_TRUE(first->Components().empty());
    ASSERT_EQ(second->Components().size(), 1u);
    EXPECT_EQ(SceneObject::Find("third"), nullptr);
    EXPECT_EQ(engine->ActiveScene().RootCount(), 2u);
}

TEST_F(DestroyQueueTest, ComponentDestroyedFromItsObjectsOwnDestructionGoesWithIt) {
    // The object goes; while it does, one of its components asks for a sibling and for a
    // component of a child: both go with the object, once.
    SceneObject* parent = Make("p");
    SceneObject* child = Make("c", parent);
    auto* killer = parent->AddComponent<DestroysOnDestroy>();
    Recorder* sibling = Record(parent, "sibling");
    Recorder* childOwn = Record(child, "child");
    killer->component = sibling;
    auto* childKiller = child->AddComponent<DestroysOnDestroy>();
    childKiller->component = childOwn;
    journal.clear();
    SceneObject::Destroy(parent);
    Frames(1);
    EXPECT_EQ(Count("sibling.OnDestroy"), 1);
    EXPECT_EQ(Count("child.OnDestroy"), 1);
    EXPECT_EQ(engine->ActiveScene().RootCount(), 0u);
}

}  // namespace
}  // namespace engine
