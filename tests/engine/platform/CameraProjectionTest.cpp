// The main camera's lookup, its screen/world conversions and its checked settings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/Camera.h"
#include "engine/scene/ObjectTemplate.h"
#include "support/EngineTest.h"

namespace engine::test {
namespace {

// Checks how the main camera is found, how it maps between pixels and world points, and how it
// guards its settings. MakeCamera places cameras ten units back on z, so a screen point at depth
// 10 lies on the plane z = 0. The conversion tests go both ways, first with the default sizes and
// then with a camera that has been moved, turned and resized. The settings tests pass bad values
// directly and through a parsed object template.
class CameraTest : public EngineTest {
  protected:
    Camera* MakeCamera(const char* name, const char* tag = "MainCamera") {
        SceneObject* object = Make(name);
        object->SetTag(tag);
        object->GetTransform().SetLocalPosition({0, 0, -10});
        return object->AddComponent<Camera>();
    }
};

// One tolerance serves world units and pixels alike: near 1920 neighbouring floats are about
// 0.00012 apart, well below it.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    Camera* untagged = MakeCamera("Ui Camera", "Untagged");
    // An enabled camera without the tag is not used as a fallback, so callers must expect null.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera("Main Camera");
    Camera* second = MakeCamera("Other Camera");
    EXPECT_EQ(Camera::Main(), first);
    first->GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    SceneObject::Destroy(&second->GetObject());
    Frames(1);
    // The first camera still exists but is inactive, so with the second destroyed no candidate is
    // left.
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_NE(untagged, nullptr);
}

// Screen x and y are pixels counted from the bottom left, and screen z is the distance in front of
// the camera in world units.
struct ScreenPoint {
    const char* name;
    Vec3 screen;
    Vec3 world;
};

// The parameter interface is added to this class alone, so the plain tests on CameraTest can stay
// ordinary TEST_F tests.
class CameraScreenTest : public CameraTest, public ::testing::WithParamInterface<ScreenPoint> {};

// 1080 x 1920 pixels show 10 world units top to bottom: 192 pixels per unit.
TEST_P(CameraScreenTest, ScreenAtDepthTenLandsOnTheGamePlane) {
    Camera* camera = MakeCamera("Main Camera");
    ExpectNear(camera->ScreenToWorld(GetParam().screen), GetParam().world);
    ExpectNear(camera->WorldToScreen(GetParam().world), GetParam().screen);
}

// At 192 pixels per unit, the left edge is 540 / 192 = 2.8125 units from the centre, and 732 - 540
// = 192 pixels make one unit. The last point is only 4 units ahead of z = -10, hence z = -6.
INSTANTIATE_TEST_SUITE_P(
    Points, CameraScreenTest,
    ::testing::Values(ScreenPoint{"Centre", {540, 960, 10}, {0, 0, 0}},
                      ScreenPoint{"TopCentre", {540, 1920, 10}, {0, 5, 0}},
                      ScreenPoint{"BottomLeft", {0, 0, 10}, {-2.8125f, -5, 0}},
                      ScreenPoint{"OneUnitRightOfCentre", {732, 960, 10}, {1, 0, 0}},
                      ScreenPoint{"NearerThanThePlane", {540, 960, 4}, {0, 0, -6}}),
    [](const auto& point) { return std::string(point.param.name); });

TEST_F(CameraTest, ConversionsFollowTheCameraWhenItMovesAndTurns) {
    Camera* camera = MakeCamera("Main Camera");
    camera->GetTransform().SetLocalPosition({3, -2, -10});
    camera->GetTransform().SetLocalEulerAngles({0, 0, 90});
    camera->SetPixelSize(720, 1280);
    // The size is half the height of the view, so 8 units fill 1280 pixels and 160 pixels make one
    // unit. The point below therefore moves one unit along +y, from (3, -2) to (3, -1).
    camera->SetOrthographicSize(4);
    // One pixel is 8 / 1280 units; a point right of centre on screen lies above the camera
    // in the world once the view turns a quarter to the left.
    ExpectNear(camera->ScreenToWorld({360 + 160, 640, 10}), {3, -1, 0});
    // The last point lies outside the view and at depth 13, so the round trip also shows that the
    // conversions do not clamp to the screen or the game plane.
    for (const Vec3 world : {Vec3{0, 0, 0}, Vec3{3.5f, 1.25f, 0}, Vec3{-7, 2, 3}}) {
        ExpectNear(camera->ScreenToWorld(camera->WorldToScreen(world)), world);
    }
}

TEST_F(CameraTest, RefusedSettingsKeepTheOldValues) {
    Camera* camera = MakeCamera("Main Camera");
    ScopedLogCapture log;
    // One bad dimension refuses the pair: the height of 100 would be valid alone, yet both sizes
    // keep their defaults.
    camera->SetPixelSize(0, 100);
    camera->SetOrthographicSize(-1);
    // Infinity would pass a check for positive values alone, so the setter has to test for finite
    // ones too.
    camera->SetOrthographicSize(std::numeric_limits<float>::infinity());
    EXPECT_EQ(camera->PixelWidth(), Camera::kDefaultPixelWidth);
    EXPECT_EQ(camera->PixelHeight(), Camera::kDefaultPixelHeight);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), Camera::kDefaultOrthographicSize);
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(CameraTest, GradingIsKeptWithinLimits) {
    Camera* camera = MakeCamera("Main Camera");
    ScopedLogCapture log;
    // Grading values out of range are moved to the nearest limit, unlike the sizes, which are
    // refused and keep their old value.
    camera->SetContrast(150);
    camera->SetSaturation(-30);
    EXPECT_FLOAT_EQ(camera->Contrast(), 100);
    EXPECT_FLOAT_EQ(camera->Saturation(), -30);
    // Comparisons with NaN are false, so clamping by comparison could let it through. It ends up
    // as 0, and the earlier -30 is not kept.
    camera->SetSaturation(std::nanf(""));
    EXPECT_FLOAT_EQ(camera->Saturation(), 0);
}

TEST_F(CameraTest, SceneFilesSetTheCameraThroughItsChecks) {
    ScopedLogCapture log;
    const auto file = ObjectTemplate::Parse(R"({"name": "Main Camera", "tag": "MainCamera",
        "position": [0, 0, -10],
        "components": [{"type": "Camera", "orthographicSize": 6, "contrast": 250,
                        "saturation": -20, "colorFilter": [1, 0.5, 0.25, 1]}]})",
                                            "Cam.json");
    SceneObject* object = file->Instantiate();
    Camera* camera = object->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 6);
    // The file asks for 250 and the camera holds 100, the same limit as for a direct call, so a
    // scene file cannot get round the range.
    EXPECT_FLOAT_EQ(camera->Contrast(), 100);
    EXPECT_FLOAT_EQ(camera->Saturation(), -20);
    EXPECT_FLOAT_EQ(camera->ColorFilter().g, 0.5f);
}

}  // namespace
}  // namespace engine::test
