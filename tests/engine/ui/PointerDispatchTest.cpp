// Pointer events: the topmost object that takes the pointer gets them, blocking layers stop
// them, the drag threshold, clicks only on press and release over the same object, bubbling.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks which object gets a pointer event and what a press, drag, release or scroll turns into.
// Tests place buttons, images and recorders on one canvas, queue input on the driver, and let
// Run() play it through the frames. Buttons and recorders write to a shared journal, whose entries
// and order are then compared. The last tests look at the input state frame by frame, at the
// driver's search by path and at refused values.
class PointerDispatchTest : public UiTest {
  protected:
    void SetUp() override {
        canvas = MakeCanvas("UICanvas");
        root = &canvas->GetObject();
    }

    Canvas* canvas = nullptr;
    SceneObject* root = nullptr;
};

TEST_F(PointerDispatchTest, TheLaterOfTwoOverlappingButtonsIsOnTop) {
    MakeButton("Under", root, {200, 200});
    MakeButton("Over", root, {200, 200}, {50, 0});

    // Under covers x = -100 to 100 and Over covers -50 to 150, so 80 lies in both and -80 in Under
    // alone.
    driver.Tap(Screen({80, 0}));   // inside both
    driver.Tap(Screen({-80, 0}));  // inside the lower one only
    driver.Run();

    EXPECT_THAT(journal, ElementsAre("Over.click", "Under.click"));
}

TEST_F(PointerDispatchTest, MovingTheLowerButtonLastPutsItOnTop) {
    Button* under = MakeButton("Under", root, {200, 200});
    MakeButton("Over", root, {200, 200});
    // Sibling order decides who is on top, not the order in which the buttons were made.
    under->GetTransform().SetAsLastSibling();

    driver.Tap(Screen({0, 0}));
    driver.Run();

    EXPECT_THAT(journal, ElementsAre("Under.click"));
}

TEST_F(PointerDispatchTest, ACanvasOfALaterSortLayerIsOnTopWhateverItsTreeOrder) {
    Ui().SetSortingLayers({"BgCanvas", "TankCanvas", "DamageTextCanvas", "UICanvas",
                           "TankDragCanvas", "PopupCanvas"});
    canvas->SetSortingLayerName("UICanvas");
    Canvas* popups = MakeCanvas("PopupCanvas");
    popups->SetSortingLayerName("PopupCanvas");
    Canvas* background = MakeCanvas("BgCanvas");  // made last, drawn first
    background->SetSortingLayerName("BgCanvas");
    MakeButton("Ui", root, {300, 300});
    MakeButton("Popup", &popups->GetObject(), {300, 300});
    MakeButton("Bg", &background->GetObject(), {300, 300});

    driver.Tap(Screen({0, 0}));
    driver.Run();
    // One entry shows that the tap went to the popup alone and did not carry on to the buttons
    // below it.
    EXPECT_THAT(journal, ElementsAre("Popup.click"));

    // Layers without a canvas leave no gaps in this list, so three canvases give three entries.
    const std::vector<Canvas*> order = Ui().CanvasesInDrawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], background);
    EXPECT_EQ(order[1], canvas);
    EXPECT_EQ(order[2], popups);
}

TEST_F(PointerDispatchTest, AnImageThatIsNoRaycastTargetLetsThePointerThrough) {
    MakeButton("Button", root, {200, 200});
    LayoutRect* cover = MakeRect("Cover", root, {1080, 1920});
    // The cover is the last sibling and fills the canvas, so it would win the hit test if it were
    // still a raycast target.
    cover->GetObject().AddComponent<Image>()->SetRaycastTarget(false);

    driver.Tap(Screen({0, 0}));
    driver.Run();

    EXPECT_THAT(journal, ElementsAre("Button.click"));
}

TEST_F(PointerDispatchTest, ABlockLayerStopsEventsUntilItIsHidden) {
    MakeButton("Button", root, {200, 200});
    LayoutRect* block = MakeRect("Block", root, {1080, 1920});
    auto* image = block->GetObject().AddComponent<Image>();
    image->SetColor({0, 0, 0, 0});  // invisible, still blocking

    driver.Tap(Screen({0, 0}));
    driver.Run();
    // The block has no handler, yet the tap is lost: the topmost hit decides, and events do not
    // fall through to what lies behind it.
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(Ui().Raycast(Screen({0, 0})).object, &block->GetObject());

    block->GetObject().SetActive(false);
    driver.Tap(Screen({0, 0}));
    driver.Run();
    EXPECT_THAT(journal, ElementsAre("Button.click"));
}

TEST_F(PointerDispatchTest, RaycastAllListsEveryObjectUnderThePointTopmostFirst) {
    LayoutRect* a = MakeRect("A", root, {400, 400});
    a->GetObject().AddComponent<Image>();
    LayoutRect* b = MakeRect("B", &a->GetObject(), {100, 100});
    b->GetObject().AddComponent<Image>();
    LayoutRect* c = MakeRect("C", root, {400, 400}, {100, 0});
    c->GetObject().AddComponent<Image>();
    LayoutRect* off = MakeRect("Off", root, {400, 400});
    off->GetObject().AddComponent<Image>()->SetEnabled(false);

    std::vector<std::string> names;
    for (const UiHit& hit : Ui().RaycastAll(Screen({10, 10}))) {
        names.push_back(hit.object->Name());
    }
    // All three cover (10, 10). C comes first as the later sibling, ahead of A and A's child B,
    // and a child comes before its parent. The disabled image is left out although it was made
    // last.
    EXPECT_THAT(names, ElementsAre("C", "B", "A"));
}

TEST_F(PointerDispatchTest, EventsBubbleToTheNearestAncestorThatHandlesThem) {
    LayoutRect* panel = MakeRect("Panel", root, {400, 400});
    panel->GetObject().AddComponent<Image>();
    panel->GetObject().AddComponent<PointerRecorder>("Panel", journal);
    LayoutRect* label = MakeRect("Label", &panel->GetObject(), {300, 100});
    // The text is what the pointer hits. It has no handler of its own, so down, up and click all
    // go to the panel.
    label->GetObject().AddComponent<Text>()->SetText("OK");

    driver.Tap(Screen({0, 0}));
    driver.Run();

    EXPECT_THAT(journal, ElementsAre("Panel.down", "Panel.up", "Panel.click"));
}

// A covers x = -400 to -200 and B covers 200 to 400, so (0, 0) is on neither. Of the three presses
// on A, one is released on B, one leaves and comes back to A, and one is released on nothing. The
// middle one clicks, because the place of the release counts and not the path to it.
TEST_F(PointerDispatchTest, AClickNeedsTheReleaseOnThePressedObject) {
    MakeButton("A", root, {200, 200}, {-300, 0});
    MakeButton("B", root, {200, 200}, {300, 0});

    driver.Press(Screen({-300, 0}));
    driver.ReleaseAt(Screen({300, 0}));  // released on the other button: nobody clicks
    driver.Press(Screen({-300, 0}));
    driver.DragTo(Screen({0, 0}), 3);  // away (no drag handler here) and back
    driver.DragTo(Screen({-300, 10}), 3);
    driver.Release();
    driver.Press(Screen({-300, 0}));
    driver.ReleaseAt(Screen({0, 0}));  // released on nothing
    driver.Run();

    EXPECT_THAT(journal, ElementsAre("A.click"));
}

// A drag begins once the distance reaches the threshold: with the default of 10, a move of 9 does
// nothing and a move of 10 begins at 10. With a threshold of 0 the first pixel is enough.
TEST_F(PointerDispatchTest, DragsBeginOnlyPastTheThresholdWhichIsSettable) {
    struct Case {
        float threshold;  // < 0: the engine default
        float moveTo;     // pixels right of the press, in steps of 1 pixel
        bool begins;
        float beginsAt;  // pixels from the press
    };
    const Case cases[] = {{-1, 9, false, 0},
                          {-1, 10, true, 10},
                          {40, 39, false, 0},
                          {40, 41, true, 40},
                          {0, 1, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("threshold " + std::to_string(c.threshold) + ", move " +
                     std::to_string(c.moveTo));
        journal.clear();
        Ui().SetDragThreshold(c.threshold < 0 ? PointerDispatcher::kDefaultDragThreshold
                                              : c.threshold);
        LayoutRect* holder = MakeRect("Holder", root, {300, 300});
        holder->GetObject().AddComponent<HitArea>();
        auto* recorder = holder->GetObject().AddComponent<PointerRecorder>("Tank", journal);

        const Vec2 press = Screen({0, 0});
        driver.Press(press);
        // As many steps as pixels makes each step one pixel long, so beginAt shows the exact
        // distance at which the drag began.
        driver.DragTo(press + Vec2{c.moveTo, 0}, static_cast<int>(c.moveTo));
        driver.Release();
        driver.Run();

        const bool began = std::find(journal.begin(), journal.end(), "Tank.begin") != journal.end();
        EXPECT_EQ(began, c.begins);
        if (began) {
            EXPECT_FLOAT_EQ(recorder->beginAt.x - press.x, c.beginsAt);
            // The end of the drag is the last entry, so the click checked below comes before it.
            EXPECT_EQ(journal.back(), "Tank.end");
        }
        // Pressed and dragged on itself, the holder still gets its release and its click.
        EXPECT_NE(std::find(journal.begin(), journal.end(), "Tank.click"), journal.end());
        // Removed before the next case, so that one holder at a time is under the pointer.
        SceneObject::Destroy(&holder->GetObject());
        Frames(1);
    }
}

TEST_F(PointerDispatchTest, ADragTakenByAnAncestorEndsTheButtonsPressWithoutAClick) {
    LayoutRect* list = MakeRect("List", root, {600, 600});
    list->GetObject().AddComponent<HitArea>();
    list->GetObject().AddComponent<PointerRecorder>("List", journal);
    LayoutRect* item = MakeRect("Item", &list->GetObject(), {200, 200});
    item->GetObject().AddComponent<Image>();
    auto* button = item->GetObject().AddComponent<Button>();
    button->onClick.Connect(*button, [this] { journal.push_back("Item.click"); });

    driver.Press(Screen({0, 0}));
    // Steps of 10 pixels reach the default threshold at the first one. The list then takes the
    // drag over from the button.
    driver.DragTo(Screen({0, 60}), 6);
    // Back on the item, where a release would normally click. The press was ended by the drag, so
    // the button must stay silent.
    driver.DragTo(Screen({0, 0}), 6);
    driver.Release();
    driver.Run();

    ASSERT_FALSE(journal.empty());
    // There is no List.down before this, because the button on the item took the press.
    EXPECT_EQ(journal.front(), "List.begin");
    EXPECT_EQ(journal.back(), "List.end");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Item.click"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "List.click"), 0);
}

TEST_F(PointerDispatchTest, AHandlerDestroyedDuringAPressIsNotCalledAgain) {
    LayoutRect* holder = MakeRect("Holder", root, {300, 300});
    holder->GetObject().AddComponent<HitArea>();
    holder->GetObject().AddComponent<PointerRecorder>("Tank", journal);

    driver.Press(Screen({0, 0}));
    // Two steps of 25 pixels: the first passes the threshold and gives begin and drag, the second
    // gives another drag.
    driver.DragTo(Screen({0, 50}), 2);
    driver.Run();
    SceneObject::Destroy(&holder->GetObject());
    Frames(1);  // freed at the end of this frame
    // The press is still open while its handler is gone. These events must not reach the freed
    // recorder, and the release must still end the press.
    driver.DragTo(Screen({0, 100}), 2);
    driver.Release();
    driver.Run();

    EXPECT_THAT(journal, ElementsAre("Tank.down", "Tank.begin", "Tank.drag", "Tank.drag"));
    EXPECT_FALSE(Ui().Pointer().IsPressed());
}

TEST_F(PointerDispatchTest, ADisabledOrNonInteractableButtonDoesNotClick) {
    Button* button = MakeButton("Button", root, {200, 200});
    button->SetInteractable(false);
    driver.Tap(Screen({0, 0}));
    driver.Run();
    button->SetInteractable(true);
    button->SetEnabled(false);
    driver.Tap(Screen({0, 0}));
    driver.Run();
    button->SetEnabled(true);
    driver.Tap(Screen({0, 0}));
    driver.Run();

    // One click for three taps: the first two met a button that was not interactable and one that
    // was disabled.
    EXPECT_THAT(journal, ElementsAre("Button.click"));
}

TEST_F(PointerDispatchTest, APressWithoutAReleaseIsEndedByTheNextPress) {
    LayoutRect* holder = MakeRect("Holder", root, {300, 300});
    holder->GetObject().AddComponent<HitArea>();
    holder->GetObject().AddComponent<PointerRecorder>("Tank", journal);

    driver.Press(Screen({0, 0}));
    // The second press arrives while the first is open. The first gets its up but no click, since
    // it was never released by the user.
    driver.Press(Screen({0, 0}));
    driver.Release();
    driver.Run();

    EXPECT_THAT(journal, ElementsAre("Tank.down", "Tank.up", "Tank.down", "Tank.up", "Tank.click"));
}

TEST_F(PointerDispatchTest, ScrollGoesToTheNearestScrollHandler) {
    LayoutRect* list = MakeRect("List", root, {600, 600});
    list->GetObject().AddComponent<HitArea>();
    list->GetObject().AddComponent<PointerRecorder>("List", journal);
    MakeRect("Cell", &list->GetObject(), {100, 100})->GetObject().AddComponent<Image>();

    driver.Scroll(Screen({0, 0}), {0, 1});
    // The list reaches 300 units from the centre, so nothing is hit at 400. The scroll before it
    // hits the cell and climbs to the list, as the cell has no scroll handler.
    driver.Scroll(Screen({400, 0}), {0, 1});  // outside the list
    driver.Run();

    EXPECT_THAT(journal, ElementsAre("List.scroll"));
}

// The driver's three actions arrive in three separate frames. Pressed, released and back key hold
// for a single frame, while IsPointerDown() lasts from the press until the release.
TEST_F(PointerDispatchTest, InputStateFollowsTheEventsOfEachFrame) {
    Input& input = Input::Of(*engine);
    driver.Press({100, 200});
    driver.Back();
    driver.Release();

    Frames(1);
    EXPECT_TRUE(input.IsPointerDown());
    EXPECT_TRUE(input.PointerPressedThisFrame());
    EXPECT_EQ(Input::PointerScreenPosition(), (Vec2{100, 200}));
    EXPECT_FALSE(Input::BackKeyDown());
    Frames(1);
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_FALSE(input.PointerPressedThisFrame());
    EXPECT_TRUE(input.IsPointerDown());
    Frames(1);
    EXPECT_FALSE(Input::BackKeyDown());
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    EXPECT_FALSE(input.IsPointerDown());
    Frames(1);
    EXPECT_FALSE(input.PointerReleasedThisFrame());
}

TEST_F(PointerDispatchTest, EventsAreDeliveredBeforeTheFramesUpdates) {
    // A component that reads the back key in its update, as the game's controllers do.
    struct BackReader : Component {
        int seen = 0;
        void Update() override { seen += Input::BackKeyDown() ? 1 : 0; }
    };
    auto* reader = Make("Reader")->AddComponent<BackReader>();
    Frames(1);
    driver.Back();
    driver.Run();
    Frames(2);
    // A count of 0 would mean that the key arrived after the update of its frame, and 2 that it
    // was still set in the next one.
    EXPECT_EQ(reader->seen, 1);
}

TEST_F(PointerDispatchTest, TheDriverFindsObjectsByPathAndRefusesUnknownOnes) {
    MakeButton("Ok", root, {200, 100}, {-200, 300});

    // True means that the object was found and the tap queued. The click itself comes with Run()
    // below.
    EXPECT_TRUE(driver.TapOn("UICanvas/Ok"));
    {
        // The inner block limits the capture to the refused tap.
        ScopedLogCapture log;
        EXPECT_FALSE(driver.TapOn("UICanvas/Missing"));
        EXPECT_TRUE(log.Contains("UICanvas/Missing"));
    }
    driver.Run();

    EXPECT_THAT(journal, ElementsAre("Ok.click"));
    const std::optional<Vec2> centre = InputDriver::ScreenCentreOf("UICanvas/Ok");
    ASSERT_TRUE(centre.has_value());
    // The button is 200 left of and 300 above the middle of a 1080 x 1920 screen: 540 - 200 = 340
    // and 960 + 300 = 1260.
    EXPECT_NEAR(centre->x, 340, 1e-3);
    EXPECT_NEAR(centre->y, 1260, 1e-3);
}

TEST_F(PointerDispatchTest, BadInputIsRefused) {
    ScopedLogCapture log;
    Input::Of(*engine).Post({InputEventKind::PointerDown, {NAN, 10}, {}});
    // An event with a NaN position must not enter the queue at all, so no frame of input is
    // waiting.
    EXPECT_EQ(Input::Of(*engine).PendingFrames(), 0u);
    Ui().SetDragThreshold(-5);
    // A negative distance is no valid threshold, and the default stays in force.
    EXPECT_FLOAT_EQ(Ui().DragThreshold(), PointerDispatcher::kDefaultDragThreshold);
    EXPECT_TRUE(log.Contains("refused"));
}

}  // namespace
}  // namespace engine::test
