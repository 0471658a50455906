// Layout rectangles: sizes from anchors, anchored positions, pivots and corners.
#include <gtest/gtest.h>

#include "engine/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// Checks the arithmetic that places a rectangle in its parent. The fixture's parent is 400 x 200
// around its own origin; the tests attach children, set anchors, pivots and sizes, and read the
// results in local or world space. Those results are expected right after the setters, without a
// frame.
class LayoutRectTest : public UiTest {
  protected:
    void SetUp() override {
        parent = Make("Parent");
        parentRect = parent->AddComponent<LayoutRect>();
        parentRect->SetSizeDelta({400, 200});
    }

    SceneObject* parent = nullptr;
    LayoutRect* parentRect = nullptr;
};

// A side is the anchor span times the parent's side plus the size delta, so the fourth row is 400
// - 20 = 380 wide. In the last row the anchor is the corner (200, -100), the offset puts the pivot
// at (195, -95), and the pivot (1, 0) lays the rectangle to the left of and above that point.
TEST_F(LayoutRectTest, AnchorsStretchAndPivotsPlaceTheRectangle) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect inParent;  // the child's rectangle in the parent's local space
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {{-50, -25}, {50, 25}}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {10, 0}, {{10, 0}, {110, 50}}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{-200, -100}, {200, 100}}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {{-190, -90}, {190, 90}}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}, {{-200, 60}, {200, 100}}},  // a top bar
        {{1, 0}, {1, 0}, {1, 0}, {30, 30}, {-5, 5}, {{165, -95}, {195, -65}}},   // a corner
    };
    for (const Case& c : cases) {
        LayoutRect* child = MakeRect("Child", parent, {0, 0});
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchored);
        const Rect local = child->LocalRect();
        const Vec2 at = child->GetTransform().LocalPosition().XY();
        // LocalRect() is relative to the pivot and the local position is the pivot's place in the
        // parent, so their sum is in the parent's space.
        EXPECT_EQ(local.min + at, c.inParent.min);
        EXPECT_EQ(local.max + at, c.inParent.max);
        EXPECT_EQ(child->AnchoredPosition(), c.anchored);
        SceneObject::Destroy(&child->GetObject());
        Frames(1);
    }
}

TEST_F(LayoutRectTest, ResizingTheParentKeepsChildrenAnchoredDownTheTree) {
    LayoutRect* panel = MakeRect("Panel", parent, {0, 0});
    panel->SetAnchors({0, 0}, {1, 1});  // stretches with the parent
    LayoutRect* badge = MakeRect("Badge", &panel->GetObject(), {20, 20});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetAnchoredPosition({-10, -10});  // inside the top-right corner

    // The change must reach two levels down: the panel becomes 600 x 300, its top-right corner is
    // (300, 150), and the badge sits 10 inside it at (290, 140).
    parentRect->SetSize({600, 300});

    EXPECT_EQ(panel->Size(), (Vec2{600, 300}));
    EXPECT_EQ(badge->GetTransform().LocalPosition().XY(), (Vec2{290, 140}));
    EXPECT_EQ(badge->AnchoredPosition(), (Vec2{-10, -10}));
}

TEST_F(LayoutRectTest, WorldCornersFollowTheTransform) {
    LayoutRect* child = MakeRect("Child", parent, {20, 10});
    child->SetPivot({0, 0});
    parent->GetTransform().SetLocalPosition({100, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    const auto corners = child->WorldCorners();
    // The corners run bottom-left, top-left, top-right, bottom-right. Scaled by 2, the 20 x 10
    // child covers 40 x 20 from its pivot at (100, 0).
    EXPECT_EQ(corners[0], (Vec3{100, 0, 0}));
    EXPECT_EQ(corners[1], (Vec3{100, 20, 0}));
    EXPECT_EQ(corners[2], (Vec3{140, 20, 0}));
    EXPECT_EQ(corners[3], (Vec3{140, 0, 0}));
    EXPECT_EQ(child->WorldCentre(), (Vec3{120, 10, 0}));
}

TEST_F(LayoutRectTest, SetSizeWorksUnderAnyAnchorsAndRefusesNegativeSizes) {
    LayoutRect* child = MakeRect("Child", parent, {0, 0});
    child->SetAnchors({0, 0}, {0.5f, 1});
    child->SetSize({144, 144});
    EXPECT_EQ(child->Size(), (Vec2{144, 144}));
    // The anchors span 200 x 200 of the parent, so a delta of -56 gives 144.
    EXPECT_EQ(child->SizeDelta(), (Vec2{144 - 200, 144 - 200}));
    ScopedLogCapture log;
    // The valid 5 is dropped with the -1: the size changes as a whole or not at all.
    child->SetSize({-1, 5});
    EXPECT_EQ(child->Size(), (Vec2{144, 144}));
    EXPECT_TRUE(log.Contains("Parent/Child"));
}

}  // namespace
}  // namespace engine::test
