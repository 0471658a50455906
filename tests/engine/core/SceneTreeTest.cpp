// The scene tree: lookups, sibling order, re-parenting and the kept scene.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using test::EngineTest;

// Builds small object trees and checks what lookups find and how positions, order and activity
// change when objects move. Transforms hold the parent and child links, so most tests reach them
// through GetTransform. Re-parenting comes in two forms, keeping either world or local values, and
// it can also change whether an object is active. The scene tests switch the active scene and
// unload the old one, which stays searchable until the frame ends.
class SceneTreeTest : public EngineTest {};

TEST_F(SceneTreeTest, PathLookupsSeeInactiveChildrenButGlobalFindDoesNot) {
    SceneObject* block = Make("Block");
    SceneObject* bg = Make("bgimage", block, false);
    SceneObject* countdown = Make("CountDown", bg);

    EXPECT_EQ(block->GetTransform().Find("bgimage/CountDown"), &countdown->GetTransform());
    EXPECT_EQ(block->GetTransform().Find("bgimage"), &bg->GetTransform());
    EXPECT_EQ(block->GetTransform().Find("bgimage/Missing"), nullptr);
    // `countdown` is active itself, but its parent is not. The global search skips it, while the
    // path lookup from `block` does not look at activity.
    EXPECT_EQ(SceneObject::Find("CountDown"), nullptr) << "inactive through its parent";
    EXPECT_EQ(countdown->Path(), "Block/bgimage/CountDown");

    bg->SetActive(true);
    EXPECT_EQ(SceneObject::Find("CountDown"), countdown);
}

TEST_F(SceneTreeTest, FindReturnsFirstInTreeOrder) {
    SceneObject* a = Make("A");
    SceneObject* first = Make("Target", a);
    Make("Target");
    // The search goes down into `A` before moving on to the next root, so the nested object wins
    // over the root of the same name.
    EXPECT_EQ(SceneObject::Find("Target"), first);
    EXPECT_EQ(a->GetTransform().GetChild(0), &first->GetTransform());
    ScopedLogCapture log;
    // An index past the end returns null and logs the index and the object's name.
    EXPECT_EQ(a->GetTransform().GetChild(5), nullptr);
    EXPECT_TRUE(log.Contains("child 5 of 'A'"));
}

TEST_F(SceneTreeTest, SiblingMoves) {
    SceneObject* parent = Make("P");
    SceneObject* a = Make("a", parent);
    SceneObject* b = Make("b", parent);
    SceneObject* c = Make("c", parent);
    Transform& t = parent->GetTransform();

    // The order goes from a, b, c to c, a, b.
    c->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(t.GetChild(0), &c->GetTransform());
    EXPECT_EQ(a->GetTransform().SiblingIndex(), 1);
    // Now c, b, a: moving `a` to the end shifts `b` down to index 1.
    a->GetTransform().SetAsLastSibling();
    EXPECT_EQ(t.GetChild(2), &a->GetTransform());
    EXPECT_EQ(b->GetTransform().SiblingIndex(), 1);
    // An index past the end is held at the last place, giving c, a, b.
    b->GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(t.GetChild(2), &b->GetTransform());
}

TEST_F(SceneTreeTest, ReparentKeepingWorldValues) {
    SceneObject* left = Make("left");
    left->GetTransform().SetLocalPosition({10, 0, 0});
    left->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* right = Make("right");
    right->GetTransform().SetLocalPosition({-5, 3, 0});
    right->GetTransform().SetLocalEulerAngles({0, 0, 90});
    SceneObject* item = Make("item", left);
    item->GetTransform().SetLocalPosition({1, 1, 0});
    const Vec3 world = item->GetTransform().Position();
    // The parent's scale is applied before its offset: 10 + 2 * 1 = 12, and for y 0 + 2 * 1 = 2.
    EXPECT_FLOAT_EQ(world.x, 12);
    EXPECT_FLOAT_EQ(world.y, 2);

    // Keeping world values means that new local ones are computed. Seen from (-5, 3) and turned by
    // 90 degrees, the point (12, 2) becomes local (-1, -17), and the local angle must cancel the
    // parent's 90. The conversion goes through rotations, hence the tolerances below.
    item->GetTransform().SetParent(&right->GetTransform(), true);
    const Vec3 after = item->GetTransform().Position();
    EXPECT_NEAR(after.x, 12, 1e-4);
    EXPECT_NEAR(after.y, 2, 1e-4);
    EXPECT_NEAR(item->GetTransform().LossyScale().x, 2, 1e-5);
    EXPECT_NEAR(item->GetTransform().EulerAngles().z, 0, 1e-3);
}

TEST_F(SceneTreeTest, ReparentKeepingLocalValues) {
    SceneObject* left = Make("left");
    SceneObject* right = Make("right");
    right->GetTransform().SetLocalPosition({100, 0, 0});
    SceneObject* item = Make("item", left);
    item->GetTransform().SetLocalPosition({1, 2, 0});

    // With false the local values stay and the world position moves instead: 100 + 1 = 101.
    item->GetTransform().SetParent(&right->GetTransform(), false);
    EXPECT_EQ(item->GetTransform().LocalPosition(), Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(item->GetTransform().Position().x, 101);
    EXPECT_EQ(left->GetTransform().ChildCount(), 0u);
}

TEST_F(SceneTreeTest, ReparentUnderOwnChildIsRefused) {
    SceneObject* a = Make("a");
    SceneObject* b = Make("b", a);
    ScopedLogCapture log;
    // This would close a loop in the tree, and any walk up the parents would then never end. The
    // call is refused and both links stay as they were.
    a->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    EXPECT_EQ(b->GetTransform().Parent(), &a->GetTransform());
    EXPECT_TRUE(log.Contains("cannot move under"));
}

TEST_F(SceneTreeTest, ReparentUnderInactiveParentDeactivates) {
    SceneObject* hidden = Make("hidden", nullptr, false);
    SceneObject* item = Make("item");
    Record(item, "item");
    item->GetTransform().SetParent(&hidden->GetTransform());
    EXPECT_FALSE(item->ActiveInHierarchy());
    // The object's own flag is untouched; only the state inherited from `hidden` turns it off, and
    // the component is told through OnDisable.
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_EQ(journal.back(), "item.OnDisable");
}

TEST_F(SceneTreeTest, WorldRotationComposes) {
    SceneObject* parent = Make("p");
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    SceneObject* child = Make("c", parent);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    child->GetTransform().SetLocalEulerAngles({0, 0, 45});
    // The parent's 90 degree turn carries the local point (1, 0) to (0, 1). The angles add up: 90
    // + 45 = 135.
    EXPECT_NEAR(child->GetTransform().Position().x, 0, 1e-5);
    EXPECT_NEAR(child->GetTransform().Position().y, 1, 1e-5);
    EXPECT_NEAR(child->GetTransform().EulerAngles().z, 135, 1e-3);
    // An object's own world position must map back to its local origin, which checks the inverse
    // against the forward transform.
    const Vec3 back = child->GetTransform().InverseTransformPoint(child->GetTransform().Position());
    EXPECT_NEAR(back.x, 0, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
}

TEST_F(SceneTreeTest, KeptObjectsSurviveSceneUnload) {
    Scene& first = engine->CreateScene("IntroScene");
    engine->SetActiveScene(first);
    SceneObject* controller = Make("MainController");
    Record(controller, "main");
    SceneObject* local = Make("Local");
    Record(local, "local");
    // This moves the controller out of `first`, so it has to happen before that scene is unloaded.
    controller->KeepAcrossSceneChanges();

    // `Local` stays in the scene that was active when it was made; changing the active scene does
    // not move it.
    Scene& second = engine->CreateScene("WorldScene");
    engine->SetActiveScene(second);
    engine->UnloadScene(first);
    EXPECT_NE(SceneObject::Find("Local"), nullptr) << "unloading waits for the end of the frame";
    Frames(1);

    EXPECT_EQ(engine->FindScene("IntroScene"), nullptr);
    EXPECT_EQ(SceneObject::Find("Local"), nullptr);
    EXPECT_EQ(SceneObject::Find("MainController"), controller);
    EXPECT_EQ(&controller->GetScene(), &engine->KeptScene());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "local.OnDestroy"), journal.end());
    // The controller is the same object as before and got no OnDestroy, so it was not destroyed
    // and made again.
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "main.OnDestroy"), journal.end());
}

TEST_F(SceneTreeTest, FindPrefersTheNewSceneInTheFrameOfASceneChange) {
    Scene& first = engine->CreateScene("IntroScene");
    engine->SetActiveScene(first);
    SceneObject* old = Make("UICanvas");
    Scene& second = engine->CreateScene("MainScene");
    engine->SetActiveScene(second);
    engine->UnloadScene(first);
    SceneObject* fresh = Make("UICanvas");
    // Both canvases are active at this point. The active scene is searched first, so code that
    // runs during a change gets the new one.
    EXPECT_EQ(SceneObject::Find("UICanvas"), fresh);
    // With the new one switched off, the search falls through to the scene waiting to be unloaded.
    fresh->SetActive(false);
    EXPECT_EQ(SceneObject::Find("UICanvas"), old) << "the old scene is still there this frame";
}

TEST_F(SceneTreeTest, KeepingAChildMakesItARoot) {
    SceneObject* parent = Make("parent");
    SceneObject* child = Make("child", parent);
    ScopedLogCapture log;
    // Only the child is kept, so it has to leave its parent, which stays behind in its own scene.
    child->KeepAcrossSceneChanges();
    EXPECT_EQ(child->GetTransform().Parent(), nullptr);
    EXPECT_EQ(&child->GetScene(), &engine->KeptScene());
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
}

TEST_F(SceneTreeTest, ComponentLookups) {
    SceneObject* root = Make("root");
    SceneObject* child = Make("child", root, false);
    auto* deep = child->AddComponent<test::TaskOwner>();
    // The search skips inactive objects by default; passing true includes them.
    EXPECT_EQ(root->GetComponentInChildren<test::TaskOwner>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<test::TaskOwner>(true), deep);
    EXPECT_EQ(child->GetComponent<test::TaskOwner>(), deep) << "works on inactive objects";
    EXPECT_EQ(child->GetComponentInParent<test::Recorder>(), nullptr);
    Record(root, "r");
    // The upward search starts from an inactive child and still finds the recorder on the root.
    EXPECT_NE(child->GetComponentInParent<test::Recorder>(), nullptr);
    // Asking for the base type matches both attached components, the recorder on `root` and the
    // task owner on `child`. The transforms are not counted.
    EXPECT_EQ(root->GetComponentsInChildren<Component>(true).size(), 2u);
}

}  // namespace
}  // namespace engine
