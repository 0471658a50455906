// Sliders: values set by code and by the pointer, fill and handle anchors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// Drives a slider on a 400-unit track, first by code and then by a scripted pointer, and records
// each value it reports. The fill's parent stretches over the whole track, so the fill's anchors
// and width can be read straight from the value.
class SliderTest : public UiTest {
  protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("PopupCanvas");
        LayoutRect* rect = MakeRect("Volume", &canvas->GetObject(), {400, 40});
        rect->GetObject().AddComponent<Image>();
        slider = rect->GetObject().AddComponent<Slider>();
        LayoutRect* area = MakeRect("Fill Area", &rect->GetObject(), {0, 0});
        area->SetAnchors({0, 0}, {1, 1});
        fill = MakeRect("Fill", &area->GetObject(), {0, 0});
        slider->SetFillRect(fill);
        slider->onValueChanged.Connect(*slider, [this](float v) { values.push_back(v); });
    }

    Slider* slider = nullptr;
    LayoutRect* fill = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, ValuesAreClampedAndShownByTheFill) {
    slider->SetValue(0.25f);
    EXPECT_EQ(fill->AnchorMax(), (Vec2{0.25f, 1}));
    // The fill adds no size of its own, so its width is the anchor span: 0.25 * 400 = 100.
    EXPECT_FLOAT_EQ(fill->Size().x, 100);
    slider->SetValue(3.0f);  // more pieces than needed
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    slider->SetValue(1.0f);  // no change, no event
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_THAT(values, ::testing::ElementsAre(0.25f, 1.0f));
    ScopedLogCapture log;
    // NaN has no place in the range to clamp to, so the last good value stays and the log names
    // the object.
    slider->SetValue(NAN);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_TRUE(log.Contains("Volume"));
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlongTheTrack) {
    driver.Press(Screen({100, 0}));  // three quarters along 400 units centred on the canvas
    driver.DragTo(Screen({-100, 0}), 4);
    // A single step reports nothing between 0.25 and 0, which is why the next-to-last value can be
    // checked exactly.
    driver.DragTo(Screen({-300, 0}), 1);  // past the start
    driver.Release();
    driver.Run();

    // With fewer than two values, the unsigned size() - 2 below would wrap round, so the test
    // stops here.
    ASSERT_GE(values.size(), 2u);
    EXPECT_FLOAT_EQ(values.front(), 0.75f);
    EXPECT_FLOAT_EQ(values.back(), 0.0f);
    EXPECT_FLOAT_EQ(values[values.size() - 2], 0.25f);
    EXPECT_FALSE(slider->IsPressed());
}

}  // namespace
}  // namespace engine::test
