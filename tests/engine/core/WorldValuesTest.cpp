// Kept world values: every change that can move an object in the world is seen by the next
// read, however its values were read (and kept) before.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using test::EngineTest;

// root -> mid -> leaf, and a second root to move things under.
struct Tree {
    SceneObject* root;
    // Carries the scale that the leaf inherits, so a change here or at the root reaches the leaf
    // through its ancestors.
    SceneObject* mid;
    SceneObject* leaf;
    // Stays outside the leaf's ancestry until a case reparents something under it.
    SceneObject* other;
};

// One way to disturb a tree whose world values have already been read. `apply` must leave the leaf
// with a different world position, rotation or scale, and `name` becomes part of the test's name,
// so it has to be unique and free of spaces.
struct Change {
    std::string name;
    std::function<void(Tree&)> apply;
};

// The world values composed from the local ones with nothing kept: the parent's point transform
// (itself a plain composition up the tree), the product of rotations and of scales.
Vec3 ComposedPosition(const Transform& t) {
    return t.Parent() != nullptr ? t.Parent()->TransformPoint(t.LocalPosition())
                                 : t.LocalPosition();
}
// Recurses up to the root, whose local rotation is its world rotation. The parent's rotation
// stands on the left because the order of quaternion factors matters.
Quat ComposedRotation(const Transform& t) {
    return t.Parent() != nullptr ? ComposedRotation(*t.Parent()) * t.LocalRotation()
                                 : t.LocalRotation();
}
// Multiplies axis by axis up the tree: in the starting tree only mid is scaled, so the leaf gets
// (2, 2, 1).
Vec3 ComposedScale(const Transform& t) {
    return t.Parent() != nullptr ? Vec3::Scale(ComposedScale(*t.Parent()), t.LocalScale())
                                 : t.LocalScale();
}

// Serves the parameterized test and the plain ones below; a TEST_F here has no parameter and must
// not call GetParam.
class WorldValuesTest : public EngineTest, public ::testing::WithParamInterface<Change> {
  protected:
    // Gives the ancestors an offset, a rotation and a scale, so that a value left out of the
    // composition shows. The leaf's (0, 1, 0) doubles under mid's scale and gains mid's offset,
    // which makes (3, 2, 0) in the root's space before the root turns and shifts it.
    Tree MakeTree() {
        Tree tree{Make("root"), nullptr, nullptr, Make("other")};
        tree.mid = Make("mid", tree.root);
        tree.leaf = Make("leaf", tree.mid);
        tree.root->GetTransform().SetLocalPosition({1, 2, 0});
        tree.root->GetTransform().SetLocalEulerAngles({0, 0, 30});
        tree.mid->GetTransform().SetLocalPosition({3, 0, 0});
        tree.mid->GetTransform().SetLocalScale({2, 2, 1});
        tree.leaf->GetTransform().SetLocalPosition({0, 1, 0});
        tree.other->GetTransform().SetLocalPosition({-5, 4, 0});
        tree.other->GetTransform().SetLocalScale({0.5f, 3, 1});
        return tree;
    }
};

TEST_P(WorldValuesTest, TheNextReadSeesTheChange) {
    Tree tree = MakeTree();
    Transform& leaf = tree.leaf->GetTransform();
    // Read everything first, so that every transform on the way keeps its values.
    const Vec3 positionBefore = leaf.Position();
    const Quat rotationBefore = leaf.Rotation();
    const Vec3 scaleBefore = leaf.LossyScale();
    // Also makes the future parent keep its values before anything is moved under it.
    static_cast<void>(tree.other->GetTransform().Position());
    // Taken after the reads, so that only the change itself can account for a larger stamp later.
    const std::uint64_t changedBefore = leaf.ChangedAt();

    GetParam().apply(tree);

    EXPECT_EQ(leaf.Position(), ComposedPosition(leaf));
    EXPECT_EQ(leaf.Rotation(), ComposedRotation(leaf));
    EXPECT_EQ(leaf.LossyScale(), ComposedScale(leaf));
    EXPECT_GT(leaf.ChangedAt(), changedBefore) << "caches of world shapes must see it";
    // One difference is enough: scaling the leaf, for example, leaves its position and rotation
    // alone.
    EXPECT_TRUE(leaf.Position() != positionBefore || !(leaf.Rotation() == rotationBefore) ||
                leaf.LossyScale() != scaleBefore)
        << "the change should move the leaf (else the case shows nothing)";
    // Its parent's values are right too (read after the leaf's).
    const Transform& mid = tree.mid->GetTransform();
    EXPECT_EQ(mid.Position(), ComposedPosition(mid));
    EXPECT_EQ(mid.Rotation(), ComposedRotation(mid));
}

// Each case runs on a fresh tree with its values already kept. Together they change each level
// through local and world setters, swap parents, and mix reads with changes.
INSTANTIATE_TEST_SUITE_P(
    Changes, WorldValuesTest,
    ::testing::Values(
        Change{"RootMoved",
               [](Tree& tree) {
                   tree.root->GetTransform().SetLocalPosition({7, -1, 0});
               }},
        Change{"RootPlacedInTheWorld",
               [](Tree& tree) {
                   tree.root->GetTransform().SetPosition({0, 9, 0});
               }},
        Change{"RootRotated",
               [](Tree& tree) {
                   tree.root->GetTransform().SetLocalEulerAngles({0, 0, 75});
               }},
        Change{"RootRotatedByQuaternion",
               [](Tree& tree) {
                   tree.root->GetTransform().SetLocalRotation(Quat::FromEuler({0, 0, -40}));
               }},
        Change{"RootScaled",
               [](Tree& tree) {
                   // The leaf's world scale goes from (2, 2, 1) to (6, 2, 1).
                   tree.root->GetTransform().SetLocalScale({3, 1, 1});
               }},
        Change{"ParentMoved",
               [](Tree& tree) {
                   tree.mid->GetTransform().SetLocalPosition({-2, 5, 0});
               }},
        Change{"ParentScaled",
               [](Tree& tree) {
                   // The leaf sits 1 along mid's y axis, so its distance from mid grows from 2 to
                   // 4 while mid stays where it is.
                   tree.mid->GetTransform().SetLocalScale({1, 4, 1});
               }},
        Change{"ParentWorldRotationSet",
               [](Tree& tree) {
                   // Under a root turned by 30 degrees, a world angle of 10 needs a local one of
                   // -20.
                   tree.mid->GetTransform().SetRotation(Quat::FromEuler({0, 0, 10}));
               }},
        Change{"LeafMoved",
               [](Tree& tree) {
                   tree.leaf->GetTransform().SetLocalPosition({4, 4, 0});
               }},
        Change{"LeafPlacedInTheWorld",
               [](Tree& tree) {
                   tree.leaf->GetTransform().SetPosition({-3, -3, 0});
               }},
        Change{"LeafRotated",
               [](Tree& tree) {
                   tree.leaf->GetTransform().SetEulerAngles({0, 0, 120});
               }},
        Change{"LeafScaled",
               [](Tree& tree) {
                   tree.leaf->GetTransform().SetLocalScale({5, 5, 1});
               }},
        Change{"ParentReparentedKeepingLocalValues",
               [](Tree& tree) {
                   // With false the local values stay, so mid's (3, 0, 0) lands at (-3.5, 4, 0) in
                   // the world. The leaf's own parent link is unchanged, yet its values must still
                   // be renewed.
                   tree.mid->GetTransform().SetParent(&tree.other->GetTransform(), false);
               }},
        Change{"LeafReparentedKeepingLocalValues",
               [](Tree& tree) {
                   // The leaf's (0, 1, 0) is now stretched by 3 and offset by (-5, 4, 0), which
                   // puts it at (-5, 7, 0).
                   tree.leaf->GetTransform().SetParent(&tree.other->GetTransform(), false);
               }},
        Change{"LeafMadeARoot",
               [](Tree& tree) { tree.leaf->GetTransform().SetParent(nullptr, false); }},
        Change{"NewParentMovedAfterTheMove",
               [](Tree& tree) {
                   tree.leaf->GetTransform().SetParent(&tree.other->GetTransform(), false);
                   // Makes the leaf keep values composed with its new parent, so the move that
                   // follows has something to outdate.
                   static_cast<void>(tree.leaf->GetTransform().Position());
                   tree.other->GetTransform().SetLocalPosition({8, 8, 0});
               }},
        Change{"OldParentMovedAfterTheLeafCameBack",
               [](Tree& tree) {
                   tree.leaf->GetTransform().SetParent(&tree.other->GetTransform(), false);
                   static_cast<void>(tree.leaf->GetTransform().Position());
                   tree.leaf->GetTransform().SetParent(&tree.mid->GetTransform(), false);
                   // The leaf now holds values for its old place again; the root's change two
                   // levels up must reach it through the restored link.
                   static_cast<void>(tree.leaf->GetTransform().Position());
                   tree.root->GetTransform().SetLocalScale({0.25f, 1, 1});
               }},
        Change{"GrandparentMovedTwiceWithAReadBetween",
               [](Tree& tree) {
                   tree.root->GetTransform().SetLocalPosition({2, 2, 0});
                   static_cast<void>(tree.mid->GetTransform().Position());  // the leaf not read
                   // Mid caught up with the first move but the leaf did not. The second move must
                   // still reach the leaf, which has to follow (6, 1, 0).
                   tree.root->GetTransform().SetLocalPosition({6, 1, 0});
               }}),
    [](const auto& param) { return param.param.name; });

TEST_F(WorldValuesTest, ReparentingKeepingWorldValuesKeepsThemAndTheChildrenFollow) {
    Tree tree = MakeTree();
    tree.other->GetTransform().SetLocalScale({3, 3, 1});  // uniform: the move can be exact
    Transform& mid = tree.mid->GetTransform();
    Transform& leaf = tree.leaf->GetTransform();
    const Vec3 leafBefore = leaf.Position();
    // Without the second argument the world values are kept, so mid gets new local ones and the
    // leaf below should stay in place.
    mid.SetParent(&tree.other->GetTransform());
    const Vec3 leafAfter = leaf.Position();
    // The new local values come from undoing the parent's transform, such as a scale of 2/3 under
    // 3, so rounding needs a tolerance.
    EXPECT_NEAR(leafAfter.x, leafBefore.x, 1e-4f);
    EXPECT_NEAR(leafAfter.y, leafBefore.y, 1e-4f);
    EXPECT_EQ(leafAfter, ComposedPosition(leaf));
    // Shifts the leaf by (5, -4, 0), showing that it follows its new grandparent.
    tree.other->GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(leaf.Position(), ComposedPosition(leaf));
    EXPECT_NE(leaf.Position(), leafAfter);
}

TEST_F(WorldValuesTest, ANewChildUnderAReadParentComposesWithIt) {
    Tree tree = MakeTree();
    // Makes the leaf and its ancestors keep their values before the child exists.
    static_cast<void>(tree.leaf->GetTransform().Position());
    SceneObject* child = Make("child", tree.leaf);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(child->GetTransform().Position(), ComposedPosition(child->GetTransform()));
    // Neither the leaf nor the child has a scale of its own, so mid's comes through unchanged.
    EXPECT_EQ(child->GetTransform().LossyScale(), (Vec3{2, 2, 1}));
}

}  // namespace
}  // namespace engine
