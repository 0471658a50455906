// UI widgets declared in a scene file: fields, references between widgets, layout at load on a
// taller screen, and driving the loaded widgets by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// Loads widgets from JSON, once from a scene on disk and once from a template string, and checks
// what the loader makes of them. The scene test reads plain fields first, then the pointers
// between widgets, then positions from layout, and last taps the loaded widgets and checks the
// click count and toggle states. Those taps change state, so checks on the freshly loaded state
// have to come before them. The template test covers the failing side, where a value of the wrong
// kind must raise an error that names its place.
class SceneFileTest : public UiTest {
  protected:
    // Null means that either the path or the component on it is missing, so a failed null check
    // does not tell which.
    template <class T>
    T* Find(const char* path) {
        SceneObject* object = InputDriver::FindByPath(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    // Members are initialised after the UiTest base, so the engine exists here, and before the
    // test body asks for UiScene.
    Resources& resources = Give<Resources>(std::vector<std::filesystem::path>{
        std::filesystem::path(MB_TEST_FIXTURES_DIR) / "engine/ui/fixtures"});
};

TEST_F(SceneFileTest, WidgetsLoadWithTheirFieldsAndWork) {
    Ui().SetScreenSize(1080, 2340);  // a taller phone than the layout was made for
    ASSERT_NE(SceneLoader::LoadNow("UiScene"), nullptr);

    auto* canvas = Find<Canvas>("UICanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingLayerName(), "UICanvas");
    EXPECT_EQ(canvas->SortingOrder(), 2);
    EXPECT_EQ(LayoutRect::Of(canvas->GetObject())->Size(), (Vec2{1080, 2340}));
    // The top bar stays at the top edge.
    EXPECT_NEAR(Find<LayoutRect>("UICanvas/TopUI")->WorldCentre().y, 2340 - 100, 1e-3f);

    auto* close = Find<Image>("UICanvas/TopUI/btn_Close");
    ASSERT_NE(close, nullptr);
    // 128/255 is about 0.50196, so the tight tolerance tells a colour stored in bytes from a plain
    // 0.5.
    EXPECT_NEAR(close->GetColor().a, 128.0f / 255.0f, 1e-5f);
    auto* label = Find<Text>("UICanvas/TopUI/btn_Close/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "CLOSE");
    EXPECT_EQ(label->FontSize(), 32);
    EXPECT_EQ(label->Alignment(), TextAlignment::MiddleCenter);
    EXPECT_EQ(label->FontPath(), "Fonts/Main");

    auto* gauge = Find<Image>("UICanvas/Gauge");
    EXPECT_EQ(gauge->GetImageType(), ImageType::Filled);
    EXPECT_EQ(gauge->GetFillMethod(), FillMethod::Radial360);
    EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.3f);
    EXPECT_FALSE(gauge->FillClockwise());
    EXPECT_FALSE(gauge->RaycastTarget());

    auto* slider = Find<Slider>("UICanvas/Volume");
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    // Comparing pointers shows that the reference leads to the very component in the loaded scene,
    // not to an equal copy.
    EXPECT_EQ(slider->FillRect(), Find<LayoutRect>("UICanvas/Volume/Fill"));
    // No code has set the value yet, so the fill's anchor must already follow the loaded 0.5.
    EXPECT_EQ(slider->FillRect()->AnchorMax(), (Vec2{0.5f, 1}));

    auto* tab1 = Find<Toggle>("UICanvas/Tabs/Tab1");
    auto* tab2 = Find<Toggle>("UICanvas/Tabs/Tab2");
    EXPECT_EQ(tab1->Group(), Find<ToggleGroup>("UICanvas/Tabs"));
    EXPECT_EQ(tab1->GetGraphic(), Find<Image>("UICanvas/Tabs/Tab1/Check"));
    EXPECT_FALSE(tab1->GetGraphic()->Enabled());

    auto* scroll = Find<ScrollView>("UICanvas/Scroll");
    EXPECT_EQ(scroll->Content(), Find<LayoutRect>("UICanvas/Scroll/Viewport/Content"));
    EXPECT_EQ(scroll->MovementType(), ScrollMovement::Clamped);
    EXPECT_FALSE(scroll->Horizontal());
    auto* grid = Find<GridLayout>("UICanvas/Scroll/Viewport/Content");
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->ColumnCount(), 2);
    // Column-first: Cell2 starts the second column, 10 units in from the left plus one column.
    const LayoutRect* cell2 = Find<LayoutRect>("UICanvas/Scroll/Viewport/Content/Cell2");
    // This gives (180, -60): 120 is the step to the second column, and 50 each way leads from the
    // cell's corner to its pivot. The y has no row step. Filled row by row, Cell2 would start the
    // second row instead, at x 60.
    EXPECT_EQ(cell2->AnchoredPosition(), (Vec2{10 + 120 + 50, -10 - 50}));

    int closes = 0;
    auto* closeButton = Find<Button>("UICanvas/TopUI/btn_Close");
    closeButton->onClick.Connect(*closeButton, [&closes] { ++closes; });
    // The tap aims at the label, a child of the button, so the click has to find its way up to the
    // parent's handler.
    EXPECT_TRUE(driver.TapOn("UICanvas/TopUI/btn_Close/Label"));
    EXPECT_TRUE(driver.TapOn("UICanvas/Tabs/Tab1"));
    driver.Run();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(tab1->IsOn());
    EXPECT_FALSE(tab2->IsOn());
    EXPECT_TRUE(tab1->GetGraphic()->Enabled());
}

TEST_F(SceneFileTest, WidgetFieldsOfTheWrongKindAreReportedWithTheObject) {
    const char* text = R"({"name": "Popup_Test", "children": [
        {"name": "Bar", "components": [{"type": "LayoutRect"},
                                       {"type": "Image", "fillAmount": "full"}]}]})";
    try {
        // The result is dropped because only the exception matters; the JSON is in memory and the
        // second argument just names it.
        static_cast<void>(ObjectTemplate::Parse(text, "Popups/Popup_Test"));
        FAIL() << "the faulty field was accepted";
    } catch (const FileError& error) {
        const std::string message = error.what();
        // The place is the path from the template's root to the object, then component and field;
        // searching for parts leaves the other wording free.
        EXPECT_NE(message.find("Popup_Test/Bar"), std::string::npos) << message;
        EXPECT_NE(message.find("Image.fillAmount"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace engine::test
