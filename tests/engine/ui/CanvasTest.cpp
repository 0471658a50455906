// Canvases: scale and size for the screen and camera, anchored children following a resize,
// overlay canvases in pixels, and a canvas outliving its camera.
#include <gtest/gtest.h>

#include "engine/ui/RectMask.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// Checks how a canvas sizes and scales itself, in what order canvases draw and where their content
// takes the pointer. Most tests build a canvas under the fixture's camera, change the camera, the
// screen or some objects, and let frames run so that the canvas can react. They then read sizes
// and positions back, or queue taps on the driver, let Run() play them and compare the journal of
// clicks. The ray test at the end stands apart and makes its own engine and plane.
class CanvasTest : public UiTest {};

TEST_F(CanvasTest, AtTheDesignResolutionOneWorldUnitIs192CanvasUnits) {
    Canvas* canvas = MakeCanvas("MainCanvas");
    // 192 units wide and centred 192 units right of the middle, so in world units it spans 0.5 to
    // 1.5 across and -0.5 to 0.5 upwards.
    LayoutRect* unit = MakeRect("Unit", &canvas->GetObject(), {192, 192}, {192, 0});

    EXPECT_FLOAT_EQ(canvas->GetTransform().LossyScale().x, 1.0f / 192.0f);
    const auto corners = unit->WorldCorners();
    EXPECT_NEAR(corners[0].x, 0.5f, 1e-5f);  // bottom-left
    EXPECT_NEAR(corners[0].y, -0.5f, 1e-5f);
    EXPECT_NEAR(corners[2].x, 1.5f, 1e-5f);  // top-right
    EXPECT_NEAR(corners[2].y, 0.5f, 1e-5f);
    EXPECT_NEAR(corners[0].z, 0.0f, 1e-5f);  // the plane the main camera sees at depth 10

    // The camera's own conversion of the pointer lands on the same world point.
    const Vec3 world = camera->ScreenToWorld({540 + 192, 960, 10});
    // Pixel 540 + 192 lies 192 pixels right of the middle of the 1080-pixel screen, which is one
    // world unit.
    EXPECT_NEAR(world.x, unit->WorldCentre().x, 1e-4f);
    EXPECT_NEAR(world.y, unit->WorldCentre().y, 1e-4f);
}

// The view stays 10 world units high in each row: 1920 / 192 or 2340 / 234. Matching the width
// divides the pixels by width / 1080, so 540 x 960 has the factor 0.5 and gives 1080 x 1920 units.
// Matching the height divides by height / 1920, so 1440 x 1920 keeps its 1440 units of width.
TEST_F(CanvasTest, TheCanvasFillsTheCameraViewOnOtherScreens) {
    struct Case {
        int width;
        int height;
        float match;      // 0 width, 1 height
        Vec2 canvasSize;  // canvas units
        float unitsPerWorld;
    };
    const Case cases[] = {
        {1080, 1920, 0, {1080, 1920}, 192},
        {1080, 2340, 0, {1080, 2340}, 234},  // a taller phone: the width stays 1080
        {540, 960, 0, {1080, 1920}, 192},    // half the pixels, same layout
        {1440, 1920, 1, {1440, 1920}, 192},  // matching the height
    };
    Canvas* canvas = MakeCanvas("MainCanvas");
    auto* scaler = canvas->GetObject().GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        camera->SetPixelSize(c.width, c.height);
        scaler->SetMatchWidthOrHeight(c.match);
        // A frame runs between the change and the check, so the canvas may pick up the new size
        // then rather than at once.
        Frames(1);
        const Vec2 size = LayoutRect::Of(canvas->GetObject())->Size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 1e-3f);
        EXPECT_NEAR(size.y, c.canvasSize.y, 1e-3f);
        EXPECT_NEAR(1.0f / canvas->GetTransform().LossyScale().y, c.unitsPerWorld, 1e-2f);
    }
}

TEST_F(CanvasTest, ChildrenAnchoredToAnEdgeFollowItWhenTheScreenGetsTaller) {
    Canvas* canvas = MakeCanvas("UICanvas");
    LayoutRect* top = MakeRect("TopUI", &canvas->GetObject(), {1080, 200});
    top->SetAnchors({0.5f, 1}, {0.5f, 1});
    top->SetAnchoredPosition({0, -100});  // its top on the canvas's top edge
    LayoutRect* centre = MakeRect("Centre", &canvas->GetObject(), {100, 100}, {0, 50});
    LayoutRect* full = MakeRect("Block", &canvas->GetObject(), {0, 0});
    full->SetAnchors({0, 0}, {1, 1});

    camera->SetPixelSize(1080, 2340);
    Frames(1);

    // The top edge moves from 960 to 1170 above the centre and the bar's middle stays 100 below
    // it, at 1070. The anchored position must not change, since it counts from that edge.
    EXPECT_NEAR(top->GetTransform().LocalPosition().y, 2340.0f / 2 - 100, 1e-3f);
    EXPECT_NEAR(top->AnchoredPosition().y, -100, 1e-3f);
    EXPECT_NEAR(centre->GetTransform().LocalPosition().y, 50, 1e-3f);
    EXPECT_NEAR(full->Size().y, 2340, 1e-3f);
    EXPECT_NEAR(full->Size().x, 1080, 1e-3f);
}

TEST_F(CanvasTest, AnOverlayCanvasMapsCanvasUnitsToPixelsThroughTheScaler) {
    Ui().SetScreenSize(540, 960);
    Canvas* canvas = MakeCanvas("Overlay", false);
    Button* button = MakeButton("Button", &canvas->GetObject(), {100, 100}, {300, 0});

    EXPECT_FALSE(canvas->RendersWithCamera());
    const Vec3 centre = LayoutRect::Of(button->GetObject())->WorldCentre();
    EXPECT_NEAR(centre.x, 270 + 150, 1e-3f);  // half a pixel per canvas unit
    EXPECT_NEAR(centre.y, 480, 1e-3f);

    // At half a pixel per unit the button covers x = 395 to 445. The first tap hits it and the
    // second, at 450, misses, so one click is expected.
    driver.Tap({420, 480});
    driver.Tap({420 + 30, 480});  // 60 canvas units right: outside the 100-unit button
    driver.Run();
    EXPECT_EQ(journal, (std::vector<std::string>{"Button.click"}));
}

TEST_F(CanvasTest, ACanvasOutlivingItsCameraDrawsAsAnOverlay) {
    Canvas* popups = MakeCanvas("PopupCanvas");
    popups->GetObject().KeepAcrossSceneChanges();
    MakeButton("Button", &popups->GetObject(), {200, 200});
    // If the canvas did not start out with the camera, losing the camera would prove nothing.
    ASSERT_TRUE(popups->RendersWithCamera());

    // Destroying does not free the camera at once, so frames run before the canvas is asked about
    // it. The canvas must then report a null camera instead of keeping a pointer to the freed one.
    SceneObject::Destroy(&camera->GetObject());
    Frames(2);
    EXPECT_FALSE(popups->RendersWithCamera());
    EXPECT_EQ(popups->WorldCamera(), nullptr);
    driver.Tap(Screen({0, 0}));  // overlay at 1080 x 1920: the same screen place
    driver.Run();
    EXPECT_EQ(journal, (std::vector<std::string>{"Button.click"}));

    // A new main camera after the scene change.
    SceneObject* next = Make("Main Camera");
    next->GetTransform().SetLocalPosition({0, 0, -10});
    // The canvas must go back to the camera as soon as one is set: mode and scale are read with no
    // frame in between.
    popups->SetWorldCamera(next->AddComponent<Camera>());
    EXPECT_TRUE(popups->RendersWithCamera());
    EXPECT_FLOAT_EQ(popups->GetTransform().LossyScale().x, 1.0f / 192.0f);
}

TEST_F(CanvasTest, TheCanvasFollowsItsCamera) {
    Canvas* canvas = MakeCanvas("MainCanvas");
    MakeButton("Button", &canvas->GetObject(), {100, 100});
    // Nothing here moves the canvas itself. Its position is read after Run(), once frames have let
    // it catch up with the camera.
    camera->GetTransform().SetLocalPosition({3, 2, -10});

    driver.Tap(Screen({0, 0}));
    driver.Run();

    EXPECT_NEAR(canvas->GetTransform().Position().x, 3, 1e-5f);
    EXPECT_NEAR(canvas->GetTransform().Position().y, 2, 1e-5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Button.click"}));
}

TEST_F(CanvasTest, AFlattenedDepthScaleStillTakesThePointerButAZeroScaleDoesNot) {
    Canvas* canvas = MakeCanvas("PopupCanvas");
    Button* popup = MakeButton("Popup", &canvas->GetObject(), {400, 400});
    // With z scaled to 0 the full matrix has no inverse, but x and y still span the plane. A hit
    // test that needed the inverse would miss this popup.
    popup->GetTransform().SetLocalScale({1, 1, 0});
    popup->GetTransform().SetLocalPosition({0, 0, -3});

    // 150 right and up is inside the popup, which reaches 200 units from its centre.
    driver.Tap(Screen({150, 150}));
    driver.Run();
    popup->GetTransform().SetLocalScale({0, 0, 1});  // a pop-in before it starts
    driver.Tap(Screen({0, 0}));
    driver.Run();

    EXPECT_EQ(journal, (std::vector<std::string>{"Popup.click"}));
}

TEST_F(CanvasTest, ATurnedObjectTakesThePointerWhereItIsDrawn) {
    Canvas* canvas = MakeCanvas("UICanvas");
    // The arm has no graphic and is there to turn its child, so the hit test has to use the
    // parent's rotation too.
    LayoutRect* arm = MakeRect("Arm", &canvas->GetObject(), {100, 100});
    Button* bar = MakeButton("Bar", &arm->GetObject(), {400, 100}, {0, 0});
    arm->GetTransform().SetLocalEulerAngles({0, 0, 90});  // the bar stands upright

    driver.Tap(Screen({150, 0}));  // where it would lie unturned
    // Upright, the 400 x 100 bar reaches 50 units sideways and 200 up and down. The tap 150 to the
    // side misses and this one, 150 up, hits.
    driver.Tap(Screen({0, 150}));
    driver.Run();

    EXPECT_EQ(journal, (std::vector<std::string>{"Bar.click"}));
    EXPECT_NE(bar, nullptr);
}

TEST_F(CanvasTest, TheDrawListFollowsSortLayersThenTreeOrder) {
    Ui().SetSortingLayers({"BgCanvas", "UICanvas", "PopupCanvas"});
    // Made first although its layer is last, so the order of creation cannot give the expected
    // list.
    Canvas* popups = MakeCanvas("PopupCanvas");
    popups->SetSortingLayerName("PopupCanvas");
    Canvas* ui = MakeCanvas("UICanvas");
    ui->SetSortingLayerName("UICanvas");
    const auto image = [this](const std::string& name, SceneObject* parent) {
        return MakeRect(name, parent, {10, 10})->GetObject().AddComponent<Image>();
    };
    image("Popup", &popups->GetObject());
    Image* panel = image("Panel", &ui->GetObject());
    auto* mask = panel->GetObject().AddComponent<RectMask>();
    image("Icon", &panel->GetObject());
    image("Hidden", &panel->GetObject())->SetEnabled(false);
    // Like the disabled image above, the hit area must be missing from the list: it takes the
    // pointer but draws nothing.
    MakeRect("Hit", &panel->GetObject(), {10, 10})->GetObject().AddComponent<HitArea>();
    // A canvas inside the UI canvas without a layer of its own: drawn after the UI canvas.
    LayoutRect* nested = MakeRect("Nested", &ui->GetObject(), {10, 10});
    nested->GetObject().AddComponent<Canvas>();
    image("InNested", &nested->GetObject());
    image("Last", &ui->GetObject());

    std::vector<std::string> names;
    for (const UiDrawItem& item : Ui().DrawList()) {
        names.push_back(item.graphic->GetObject().Name());
        // The conditional binds more loosely than ||, so the mask is expected for both names and
        // no clip for the others. Panel is clipped by the mask it carries itself.
        EXPECT_EQ(item.clip, names.back() == "Icon" || names.back() == "Panel" ? mask : nullptr)
            << names.back();
    }
    // InNested follows Last although Nested stands before Last in the tree, because a nested
    // canvas draws as a whole after the canvas around it.
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Icon", "Last", "InNested", "Popup"}));
}

TEST_F(CanvasTest, UnknownSortLayersAreReportedAndDrawFirst) {
    Ui().SetSortingLayers({"BgCanvas", "UICanvas"});
    Canvas* ui = MakeCanvas("UICanvas");
    ui->SetSortingLayerName("UICanvas");
    ScopedLogCapture log;
    SceneObject* odd = Make("Odd");
    odd->AddComponent<LayoutRect>();
    auto* canvas = odd->AddComponent<Canvas>();
    canvas->SetSortingLayerName("Nowhere");
    canvas->SetEnabled(false);
    canvas->SetEnabled(true);

    EXPECT_TRUE(log.Contains("Nowhere"));
    // An index of -1 sorts before 0, the first known layer, so this canvas leads the order though
    // it was made last.
    EXPECT_EQ(canvas->SortingLayerIndex(), -1);
    EXPECT_EQ(Ui().CanvasesInDrawOrder().front(), canvas);
}

TEST(UiGeometryTest, RayToLocalFindsTheLocalPointOrRefusesFlattenedPlanes) {
    Engine engine;
    SceneObject* object = SceneObject::Create("Plane");
    Transform& t = object->GetTransform();
    t.SetLocalPosition({10, 20, 5});
    t.SetLocalScale({2, 4, 1});
    t.SetLocalEulerAngles({0, 0, 90});
    Vec2 local;
    // The ray meets the plane z = 5 at (10, 22), which is (0, 2) from the object. Turning back by
    // 90 degrees gives (2, 0), and dividing by the x scale of 2 gives (1, 0). The ASSERT stops the
    // test on a refusal, when there is no point to check.
    ASSERT_TRUE(RayToLocal(t, {{10, 22, -10}, {0, 0, 1}}, local));
    EXPECT_NEAR(local.x, 1.0f, 1e-5f);  // turned 90 degrees: world +y is local +x
    EXPECT_NEAR(local.y, 0.0f, 1e-5f);
    EXPECT_FALSE(RayToLocal(t, {{0, 0, 0}, {1, 0, 0}}, local));  // along the plane
    // A y scale of 0 squashes the plane to a line, and no local y can be recovered from it.
    t.SetLocalScale({2, 0, 1});
    EXPECT_FALSE(RayToLocal(t, {{10, 22, -10}, {0, 0, 1}}, local));
}

}  // namespace
}  // namespace engine::test
