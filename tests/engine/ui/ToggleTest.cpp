// Toggles alone and in groups: clicks flip them, a group keeps one on, value-changed events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Builds three toggles in one group and journals every change they report, so tests can check the
// order of events as well as the final states. No toggle is switched on in the setup; the group
// does that itself during the first frame unless switching off is allowed. Tests therefore change
// the group's rules before running a frame, and clear the journal after it when that first event
// is not of interest.
class ToggleTest : public UiTest {
  protected:
    void SetUp() override {
        canvas = MakeCanvas("UICanvas");
        group = MakeRect("Tabs", &canvas->GetObject(), {1080, 200})
                    ->GetObject()
                    .AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Deck" + std::to_string(i);
            LayoutRect* rect =
                MakeRect(name, &group->GetObject(), {200, 200}, {-300.0f + 300.0f * i, 0});
            rect->GetObject().AddComponent<Image>();
            auto* toggle = rect->GetObject().AddComponent<Toggle>();
            LayoutRect* mark = MakeRect("Mark", &rect->GetObject(), {50, 50});
            auto* image = mark->GetObject().AddComponent<Image>();
            // The mark covers the toggle's middle, just where At() aims, so it is kept out of
            // raycasts and taps land on the toggle's own image.
            image->SetRaycastTarget(false);
            toggle->SetGraphic(image);
            toggle->SetGroup(group);
            // The name is captured by value because it ends with this pass of the loop, while the
            // listener lives on.
            toggle->onValueChanged.Connect(*toggle, [this, name](bool on) {
                journal.push_back(name + (on ? ".on" : ".off"));
            });
            toggles.push_back(toggle);
        }
    }

    // Repeats the spacing used in SetUp, giving centres at -300, 0 and 300; the two must change
    // together.
    Vec2 At(int i) const { return Screen({-300.0f + 300.0f * static_cast<float>(i), 0}); }
    std::vector<bool> States() const {
        std::vector<bool> on;
        for (const Toggle* t : toggles) {
            on.push_back(t->IsOn());
        }
        return on;
    }

    Canvas* canvas = nullptr;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
};

TEST_F(ToggleTest, AGroupThatMustKeepOneOnTurnsTheFirstOnAndKeepsOneOn) {
    Frames(1);  // the group makes itself valid
    EXPECT_THAT(States(), ElementsAre(true, false, false));
    EXPECT_THAT(journal, ElementsAre("Deck0.on"));
    journal.clear();

    driver.Tap(At(2));
    driver.Tap(At(2));  // clicking the one that is on changes nothing
    driver.Run();

    EXPECT_THAT(States(), ElementsAre(false, false, true));
    // The toggle that loses its place reports before the one that takes it, and the second tap
    // adds no entry.
    EXPECT_THAT(journal, ElementsAre("Deck0.off", "Deck2.on"));
    EXPECT_FALSE(toggles[0]->GetGraphic()->Enabled());
    EXPECT_TRUE(toggles[2]->GetGraphic()->Enabled());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
}

TEST_F(ToggleTest, AGroupThatAllowsSwitchingOffKeepsAtMostOneOn) {
    // This has to precede the first frame, or the group would turn Deck0 on.
    group->SetAllowSwitchOff(true);
    Frames(1);
    EXPECT_THAT(States(), ElementsAre(false, false, false));

    toggles[1]->SetIsOn(true);
    // Turning Deck0 on pushes Deck1 off first; the tap then finds Deck0 on and may switch it off,
    // leaving none.
    toggles[0]->SetIsOn(true);
    driver.Tap(At(0));
    driver.Run();

    EXPECT_THAT(States(), ElementsAre(false, false, false));
    EXPECT_THAT(journal, ElementsAre("Deck1.on", "Deck1.off", "Deck0.on", "Deck0.off"));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, SettingWithoutNotifyRaisesNothingAndInactiveTogglesTakeNoPart) {
    Frames(1);
    journal.clear();
    // The group still acts, and just as quietly: Deck0 goes off without an entry of its own.
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_THAT(States(), ElementsAre(false, true, false));
    EXPECT_TRUE(journal.empty());

    toggles[1]->GetObject().SetActive(false);  // the one on leaves: the group is invalid
    group->EnsureValidState();
    // Deck1 keeps its on state while inactive but no longer counts, so the group turns on the
    // first active toggle and two read as on.
    EXPECT_THAT(States(), ElementsAre(true, true, false));
    EXPECT_THAT(journal, ElementsAre("Deck0.on"));
}

TEST_F(ToggleTest, AToggleWithoutAGroupFlipsOnEveryClick) {
    // Leaving before the first frame keeps Deck2 out of the group's choice; inside the group the
    // second tap would change nothing.
    toggles[2]->SetGroup(nullptr);
    Frames(1);
    journal.clear();
    driver.Tap(At(2));
    driver.Tap(At(2));
    driver.Run();
    EXPECT_THAT(journal, ElementsAre("Deck2.on", "Deck2.off"));
}

TEST_F(ToggleTest, DestroyingTheGroupFirstLeavesTheTogglesWithoutOne) {
    Frames(1);
    SceneObject* loose = &toggles[0]->GetObject();
    // Moved out from under the group's object, the toggle is tied to the group by its pointer
    // alone.
    loose->GetTransform().SetParent(&canvas->GetTransform());
    Component::Destroy(group);
    Frames(1);
    EXPECT_EQ(toggles[0]->Group(), nullptr);
    toggles[0]->SetIsOn(false);  // no group left to keep it on
    EXPECT_FALSE(toggles[0]->IsOn());
}

}  // namespace
}  // namespace engine::test
