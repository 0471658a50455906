// The object pool: first-free reuse, instances destroyed behind its back, unpooled instances.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/combat/ObjectManager.h"
#include "support/EngineTest.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// Tests a pool that keeps its instances in a static list per template and hands out the first free
// one. Being free is recorded in the ResourcesActive component that pooled instances carry; an
// instance without it is destroyed when handed back. Take asks for a pooled instance and Pooled
// counts the list for the same template. The list outlives a test, so it is cleared after each
// one.
class ObjectManagerTest : public engine::test::EngineTest {
  protected:
    void TearDown() override { ObjectManager::m_ObjectList.clear(); }

    SceneObject* Take(engine::Transform* parent = nullptr) {
        return ObjectManager::CreateSceneObject(parent, line, Vec3{}, Vec3{}, Vec3{1, 1, 1}, false);
    }
    std::size_t Pooled() { return ObjectManager::m_ObjectList[line.get()].size(); }

    ObjectManager::Template line = engine::ObjectTemplate::Parse(
        R"({"name": "Line", "children": [{"name": "Label"}]})", "Templates/Line.json");
};

TEST_F(ObjectManagerTest, HandedBackInstanceIsGivenOutAgain) {
    SceneObject* first = Take();
    SceneObject* second = Take();
    ASSERT_NE(first, second);
    ObjectManager::ObjectDestroy(first, false);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(first->GetComponent<ResourcesActive>()->IsActive);

    // The second instance is still out, so the first is the one free entry; the pool must reuse it
    // and stay at two.
    EXPECT_EQ(Take(), first);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_TRUE(first->GetComponent<ResourcesActive>()->IsActive);
    EXPECT_EQ(Pooled(), 2u);
}

TEST_F(ObjectManagerTest, HandingBackTwiceLeavesOneFreeInstance) {
    SceneObject* first = Take();
    ObjectManager::ObjectDestroy(first, false);
    // The repeated call must not make the instance available twice, or two users would share one
    // object.
    ObjectManager::ObjectDestroy(first, false);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(Take(), first);
    EXPECT_NE(Take(), first) << "the one free instance was given out once";
}

TEST_F(ObjectManagerTest, InstancesDestroyedWithTheirParentAreReplacedAndDropped) {
    SceneObject* popup = Make("Popup");
    SceneObject* inPopup = Take(&popup->GetTransform());
    EXPECT_EQ(inPopup->GetTransform().Parent(), &popup->GetTransform());
    ObjectManager::ObjectDestroy(inPopup, false);
    SceneObject::Destroy(popup);
    // The destruction is completed by the next frame. The pool is not told, so its list still
    // holds the dead entry until the following request drops it.
    Frames(1);

    SceneObject* fresh = Take();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveSelf());
    EXPECT_EQ(Pooled(), 1u) << "the destroyed instance left the list";
}

TEST_F(ObjectManagerTest, ParentAndLocalValuesAreSet) {
    SceneObject* parent = Make("List");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject* object = ObjectManager::CreateSceneObject(
        &parent->GetTransform(), line, Vec3{1, 2, 0}, Vec3{0, 0, 90}, Vec3{2, 2, 1}, false);
    const engine::Transform& t = object->GetTransform();
    // The parent stands at x = 10, so a position set in world space would read -9 here instead of
    // 1.
    EXPECT_EQ(t.LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(t.LocalScale(), (Vec3{2, 2, 1}));
    EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-3);
}

TEST_F(ObjectManagerTest, UnpooledInstancesAreDestroyedWhenHandedBack) {
    SceneObject* kept =
        ObjectManager::CreateSceneObject(nullptr, line, Vec3{}, Vec3{}, Vec3{1, 1, 1}, true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetComponent<ResourcesActive>(), nullptr);
    EXPECT_EQ(Pooled(), 0u);
    // The plain pointer is no use once the object is gone, so a weak one tells whether it was
    // really destroyed.
    const auto weak = engine::MakeWeak(kept);
    ObjectManager::ObjectDestroy(kept, false);
    Frames(1);
    EXPECT_EQ(weak.Get(), nullptr);
}

TEST_F(ObjectManagerTest, HandingBackWithChildrenFreesPooledChildren) {
    SceneObject* holder = Make("Holder");
    SceneObject* a = Take(&holder->GetTransform());
    SceneObject* b = Take(&holder->GetTransform());
    // With true the pooled children are freed before their holder goes. The checks read the
    // objects at once, before a frame passes.
    ObjectManager::ObjectDestroy(holder, true);
    EXPECT_FALSE(a->GetComponent<ResourcesActive>()->IsActive);
    EXPECT_FALSE(b->GetComponent<ResourcesActive>()->IsActive);
    EXPECT_TRUE(holder->IsDestroyed()) << "the holder itself was never pooled";
}

TEST_F(ObjectManagerTest, DestroyObjectListFreesEveryInstance) {
    SceneObject* a = Take();
    SceneObject* b = Take();
    // Despite its name this hands the instances back without destroying them, so the next request
    // gets the first one again.
    ObjectManager::DestroyObjectList();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(Take(), a);
}

TEST_F(ObjectManagerTest, NoTemplateGivesNothing) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(
        ObjectManager::CreateSceneObject(nullptr, nullptr, Vec3{}, Vec3{}, Vec3{1, 1, 1}, false),
        nullptr);
    EXPECT_TRUE(log.Contains("no template"));
    // Handing back null is accepted and does nothing the test has to clear up.
    ObjectManager::ObjectDestroy(nullptr, false);
}

}  // namespace
