// Buttons: the on/off look and the taking of clicks are independent; a click plays its sound,
// runs its actions and then starts its frame tasks.
#include "game/ui/CommonButton.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/WidgetTest.h"

namespace widget_test {
namespace {

// Builds a button on a canvas and checks its look, its handling of clicks and the order in which
// its callbacks run. Tap takes the whole route through the input driver, while direct OnClick
// calls reach the component alone. Callbacks leave their mark in the journal or in a click
// counter, which the test reads afterwards. Noting writes once before and once after a frame's
// wait, and it holds the journal by reference, so the journal must outlive the task.
engine::FrameTask Noting(std::vector<std::string>& journal) {
    journal.push_back("task begins");
    co_await engine::NextFrame();
    journal.push_back("task resumes");
}

class CommonButtonTest : public WidgetTest {
  protected:
    CommonButtonTest() {
        canvas = MakeCanvas("UICanvas");
        engine::LayoutRect* rect = MakeRect("btn_Start", &canvas->GetObject(), {300, 120});
        blue = resources.LoadAtlasSprite("CommonUIAtlas", "common_button_blue_square2");
        grey = resources.LoadAtlasSprite("CommonUIAtlas", "common_button_darkgray_square");
        // The image already shows blue when CommonButton is added, and the tests expect this same
        // sprite back as the normal look.
        rect->GetObject().AddComponent<engine::Image>()->SetSprite(blue);
        button = rect->GetObject().AddComponent<CommonButton>();
    }

    /// A tap on the button through the input driver, then one more frame for the sound.
    void Tap() {
        driver.TapOn("UICanvas/btn_Start");
        driver.Run();
        Frames(1);
    }

    engine::Canvas* canvas = nullptr;
    CommonButton* button = nullptr;
    std::shared_ptr<const engine::Sprite> blue;
    std::shared_ptr<const engine::Sprite> grey;
};

TEST_F(CommonButtonTest, ItBringsItsImageAndButton) {
    // The object starts without an image or a button, so both must come from adding CommonButton.
    engine::SceneObject* bare = Make("Bare", &canvas->GetObject());
    auto* common = bare->AddComponent<CommonButton>();
    EXPECT_NE(bare->GetComponent<engine::Image>(), nullptr);
    EXPECT_NE(bare->GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(common->GetButton(), bare->GetComponent<engine::Button>());
}

TEST_F(CommonButtonTest, AClickSoundsThenRunsActionsThenStartsTasks) {
    // The second argument is a function that makes the task, not a task already made. "second" is
    // registered after it and must still run before "task begins".
    button->InitButton([this] { journal.push_back("first"); }, [this] { return Noting(journal); });
    button->onPress.emplace_back([this] { journal.push_back("second"); });
    Tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "task begins", "task resumes"}))
        << "every plain action runs before any task starts";
    EXPECT_EQ(Voices(), 1u) << "the click sound";
}

TEST_F(CommonButtonTest, SettingUpTwiceRunsTheActionsTwice) {
    int clicks = 0;
    button->InitButton([&clicks] { ++clicks; });
    // This call passes no action, so a count of 2 means that the one action ran twice in a single
    // click.
    button->InitButton();
    Tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(CommonButtonTest, LookAndClicksAreIndependent) {
    int clicks = 0;
    button->InitButton([&clicks] { ++clicks; });
    auto* image = button->GetImage();

    button->SetOnOff(false, true);  // grey, still working
    // Sprites compare by pointer, so the button must end up with the very object the fixture
    // loaded, not an equal copy.
    EXPECT_EQ(image->GetSprite(), grey);
    Tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Voices(), 1u);
    // Without this wait the first click's voice could still be counted when the ignored tap is
    // checked for silence.
    Frames(120);  // the click sound ends

    button->SetOnOff(true, false);  // normal look, clicks ignored
    EXPECT_EQ(image->GetSprite(), blue);
    Tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Voices(), 0u) << "an ignored click makes no sound";
    // A direct call bypasses the input route, so CommonButton itself must refuse the click as
    // well.
    button->OnClick();
    EXPECT_EQ(clicks, 1);

    button->SetOnOff(true, true);
    Tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(CommonButtonTest, WithoutTheGreySpriteTheButtonStillWorks) {
    engine::Resources bare{{MB_TEST_FIXTURES_DIR}};  // no CommonUIAtlas here
    engine::Resources::SetInstance(&bare);
    int clicks = 0;
    button->InitButton([&clicks] { ++clicks; });
    button->SetOnOff(false, true);
    // A missing grey sprite leaves the image with none, rather than keeping the blue one.
    EXPECT_EQ(button->GetImage()->GetSprite(), nullptr);
    button->OnClick();
    EXPECT_EQ(clicks, 1);
    button->SetOnOff(true, true);
    // The current resources have no such atlas, so the button must have kept the normal sprite
    // instead of loading it again.
    EXPECT_EQ(button->GetImage()->GetSprite(), blue);
    // bare is destroyed when this test returns, so the instance must stop pointing at it before
    // then.
    engine::Resources::SetInstance(nullptr);  // the fixture's again
}

TEST_F(CommonButtonTest, SizeFromTheCallerOrTheSprite) {
    button->InitButton();
    button->SetButtonSize({200, 80}, false);
    EXPECT_EQ(engine::LayoutRect::Of(button->GetObject())->Size(), engine::Vec2(200, 80));
    // With true the given size is ignored: 999 by 999 still yields the sprite's 4 by 4.
    button->SetButtonSize({999, 999}, true);
    EXPECT_EQ(engine::LayoutRect::Of(button->GetObject())->Size(), engine::Vec2(4, 4))
        << "the sprite's own size";
}

}  // namespace
}  // namespace widget_test
