// Trigger areas in world space: offsets, world scale on radii and sizes, turned boxes, and when
// an area takes part.
#include "engine/physics/TriggerArea.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"

namespace engine {
namespace {

using test::PhysicsTest;

// Builds small trees of scene objects with the fixture's Place, Circle and Box helpers, then
// checks what their areas report in world space. The shape tests set turns and scales on parents
// and children first and read WorldRadius, WorldCentre or ComputeWorldShape afterwards, so the
// expected numbers come from the whole chain of transforms. The last two tests cover refused sizes
// and the conditions under which an area counts as being in the world.
class TriggerAreaTest : public PhysicsTest {};

TEST_F(TriggerAreaTest, CircleRadiusUsesTheLargerWorldScale) {
    SceneObject* parent = Place("parent", {0, 0});
    // The x scale is the larger one by magnitude only. A maximum taken without absolute values
    // would pick 1.5 and give a radius of 0.75.
    parent->GetTransform().SetLocalScale({-2, 3, 1});
    CircleArea* area = Circle("child", {0, 0}, 0.5f, parent);
    area->GetTransform().SetLocalScale({1, 0.5f, 1});
    EXPECT_FLOAT_EQ(area->WorldRadius(), 1.0f) << "max(|-2 * 1|, |3 * 0.5|) * 0.5";
    EXPECT_FLOAT_EQ(area->Radius(), 0.5f);
}

TEST_F(TriggerAreaTest, OffsetFollowsTheWorldTransform) {
    SceneObject* parent = Place("parent", {1, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    CircleArea* area = Circle("child", {0.5f, 0}, 0.25f, parent);
    // The offset lies in the child's own space, so it is scaled and turned with the child. Added
    // in world space instead, it would put the centre at (1.5, 1).
    area->SetOffset({0.5f, 0});
    const Vec2 centre = area->WorldCentre();
    EXPECT_NEAR(centre.x, 1, 1e-5f);
    EXPECT_NEAR(centre.y, 2, 1e-5f) << "(0.5 + 0.5) local x, doubled, turned onto +y";
    EXPECT_FLOAT_EQ(area->WorldRadius(), 0.5f);
}

TEST_F(TriggerAreaTest, WorldShapeMatchesTheTransformInADeepTree) {
    SceneObject* a = Place("a", {3, -1});
    a->GetTransform().SetLocalEulerAngles({0, 0, 30});
    // The scale is even on x and y because a turned child under an uneven scale would be sheared,
    // and its angle would no longer be the plain sum of the turns.
    a->GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    SceneObject* b = Place("b", {0.4f, 2}, a);
    b->GetTransform().SetLocalEulerAngles({0, 0, -75});
    BoxArea* area = Box("c", {1, 1}, {2, 1}, 20, b);
    area->SetOffset({0.3f, -0.2f});

    const Transform& t = area->GetTransform();
    const Vec3 expected = t.TransformPoint({0.3f, -0.2f, 0});
    const WorldShape shape = area->ComputeWorldShape();
    EXPECT_NEAR(shape.Centre().x, expected.x, 1e-4f);
    EXPECT_NEAR(shape.Centre().y, expected.y, 1e-4f);
    const float angle = std::atan2(shape.AxisX().y, shape.AxisX().x) * kRadToDeg;
    EXPECT_NEAR(angle, 30 - 75 + 20, 1e-3f);
    // Half of the size (2, 1) times the inherited scale: 1 * 1.5 and 0.5 * 1.5.
    EXPECT_NEAR(shape.HalfExtents().x, 1.5f, 1e-5f);
    EXPECT_NEAR(shape.HalfExtents().y, 0.75f, 1e-5f);
}

TEST_F(TriggerAreaTest, BoxSizeScalesPerAxis) {
    BoxArea* area = Box("box", {0, 0}, {1, 2}, 0);
    // Extents use the magnitude of the scale, so the mirrored y axis still gives a positive one: 2
    // * 0.5 / 2 = 0.5.
    area->GetTransform().SetLocalScale({3, -0.5f, 1});
    const WorldShape shape = area->ComputeWorldShape();
    EXPECT_FLOAT_EQ(shape.HalfExtents().x, 1.5f);
    EXPECT_FLOAT_EQ(shape.HalfExtents().y, 0.5f);
}

TEST_F(TriggerAreaTest, RefusesNegativeSizesAndSaysWhere) {
    SceneObject* holder = Place("Holder", {0, 0});
    CircleArea* circle = Circle("Range", {0, 0}, 1, holder);
    BoxArea* box = Box("Button", {0, 0}, {1, 1});
    ScopedLogCapture log;
    circle->SetRadius(-2);
    box->SetSize({-1, 1});
    EXPECT_FLOAT_EQ(circle->Radius(), 1);
    EXPECT_EQ(box->Size(), (Vec2{1, 1}));
    // The parent's name in the path tells apart areas that share a name.
    EXPECT_TRUE(log.Contains("Holder/Range")) << log.Text();
    EXPECT_TRUE(log.Contains("'Button'")) << log.Text();
}

TEST_F(TriggerAreaTest, TakesPartOnlyWhileEnabledOnAnActiveObject) {
    SceneObject* parent = Place("parent", {0, 0});
    CircleArea* area = Circle("child", {0, 0}, 1, parent);
    EXPECT_TRUE(area->IsTrigger());
    EXPECT_TRUE(area->InWorld());
    parent->SetActive(false);
    EXPECT_FALSE(area->InWorld());
    parent->SetActive(true);
    EXPECT_TRUE(area->InWorld());
    area->SetEnabled(false);
    EXPECT_FALSE(area->InWorld());
    // A disabled area also leaves the world's list, so code that walks the list does not meet it.
    EXPECT_TRUE(World().Areas().empty());

    // An area added to an inactive object has to wait, and joins the world when the object is
    // activated.
    SceneObject* asleep = Place("asleep", {0, 0}, nullptr, false);
    CircleArea* later = asleep->AddComponent<CircleArea>(1.0f);
    EXPECT_FALSE(later->InWorld());
    asleep->SetActive(true);
    EXPECT_TRUE(later->InWorld());
}

}  // namespace
}  // namespace engine
