// Weak references to objects and components: valid while the target lives, empty once freed.
#include <gtest/gtest.h>

#include "engine/core/Weak.h"
#include "support/EngineTest.h"

namespace engine::test {
namespace {

// Destroys objects and components, runs a frame and compares what weak references return before
// and after it. Destruction is only requested by the Destroy call, so a reference must hold until
// the frame ends and read null afterwards, for children of the destroyed object too.
class WeakTest : public EngineTest {};

// Reads a weak reference to its own object while it is being freed.
class Witness : public Component {
  public:
    explicit Witness(bool& sawObject) : _sawObject(sawObject) {}
    // Tries a reference made during destruction and one made earlier; both must be empty. The body
    // runs before the members are destroyed, so `self` can still be read here.
    ~Witness() override { _sawObject = MakeWeak(this).Get() != nullptr || self.Get() != nullptr; }
    Weak<SceneObject> self;

  private:
    bool& _sawObject;
};

TEST_F(WeakTest, ObjectReferenceEndsWhenTheObjectIsFreedAtTheEndOfTheFrame) {
    SceneObject* parent = Make("parent");
    SceneObject* child = Make("child", parent);
    const Weak<SceneObject> weakParent = MakeWeak(parent);
    const Weak<SceneObject> weakChild = MakeWeak(child);
    SceneObject::Destroy(parent);
    EXPECT_EQ(weakParent.Get(), parent) << "destruction waits for the end of the frame";
    EXPECT_EQ(weakChild.Get(), child);
    Frames(1);
    EXPECT_EQ(weakParent.Get(), nullptr);
    EXPECT_EQ(weakChild.Get(), nullptr);
    EXPECT_FALSE(weakChild);
}

TEST_F(WeakTest, ComponentReferenceEndsWhenOnlyTheComponentGoes) {
    SceneObject* object = Make("holder");
    auto* owner = object->AddComponent<TaskOwner>();
    const Weak<TaskOwner> weak = MakeWeak(owner);
    const Weak<SceneObject> weakObject = MakeWeak(object);
    Component::Destroy(owner);
    Frames(1);
    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_EQ(weakObject.Get(), object);
}

TEST_F(WeakTest, ReferencesAreAlreadyEmptyWhileTheTargetComesApart) {
    // Starts true so that the test also fails if the witness is never destroyed.
    bool sawObject = true;
    SceneObject* object = Make("holder");
    object->AddComponent<Witness>(sawObject)->self = MakeWeak(object);
    SceneObject::Destroy(object);
    Frames(1);
    EXPECT_FALSE(sawObject);
}

TEST_F(WeakTest, EmptyReferenceIsNull) {
    EXPECT_EQ(Weak<SceneObject>().Get(), nullptr);
    // A bare nullptr has no type to deduce the target from, so it is named.
    EXPECT_EQ(MakeWeak<SceneObject>(nullptr).Get(), nullptr);
}

}  // namespace
}  // namespace engine::test
