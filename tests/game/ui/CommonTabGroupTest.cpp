// Tab rows built from a template or from the group's own counts and names.
#include "game/ui/CommonTabGroup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources/Resources.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/EngineTest.h"

namespace {

// Checks how CommonTabGroup fills a scene object with tab children, either through Attach from a
// template or through Refresh from its own tabCount and tabName. The fixture gives each test a
// bare "Tabs" object with a LayoutRect, and the helpers read the result back by child index, so
// child order is tab order. Attach reports failure by returning null and must then leave the
// object as it was, while Refresh keeps existing children and creates the rest. In both cases the
// toggles must join the ToggleGroup found on the same object.
class CommonTabGroupTest : public engine::test::EngineTest {
  protected:
    CommonTabGroupTest() {
        group = Make("Tabs");
        group->AddComponent<engine::LayoutRect>();
    }
    [[nodiscard]] engine::SceneObject& Tab(std::size_t i) const {
        return group->GetTransform().GetChild(i)->GetObject();
    }
    [[nodiscard]] static std::string Label(const engine::SceneObject& tab) {
        return tab.GetTransform()
            .Find("Label")
            ->GetObject()
            .GetComponent<engine::Text>()
            ->GetText();
    }

    // The fixtures folder is the only root given here, so names such as "Templates/Tab" resolve
    // inside it.
    engine::Resources& resources = Give<engine::Resources>(std::vector<std::filesystem::path>{
        std::filesystem::path(MB_TEST_FIXTURES_DIR) / "game/ui/fixtures"});
    engine::SceneObject* group = nullptr;
};

TEST_F(CommonTabGroupTest, AttachBuildsOneToggleTabPerName) {
    std::vector<int> changes;
    CommonTabGroup* built =
        CommonTabGroup::Attach(group, engine::ObjectTemplate::Load("Templates/Tab"),
                               [&changes](int index) { changes.push_back(index); }, {200, 100},
                               {10, 0}, true, {"Tanks", "Decks", "Shop"});
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(&built->GetObject(), group);
    ASSERT_EQ(group->GetTransform().ChildCount(), 3u);
    EXPECT_EQ(Label(Tab(1)), "Decks");
    auto* grid = group->GetComponent<engine::GridLayout>();
    EXPECT_EQ(grid->CellSize(), engine::Vec2(200, 100));
    EXPECT_EQ(grid->Spacing(), engine::Vec2(10, 0));
    EXPECT_EQ(grid->StartAxis(), engine::GridAxis::Horizontal);

    auto* toggles = group->GetComponent<engine::ToggleGroup>();
    auto* second = Tab(1).GetComponent<engine::Toggle>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Group(), toggles);
    second->SetIsOn(true);
    EXPECT_FALSE(changes.empty());
    // Only the last report is compared, so the test leaves open how many changes one SetIsOn
    // causes. The second of three tabs must report 1, because indices count from 0.
    EXPECT_EQ(changes.back(), 1) << "the tab's index, on any change";
}

TEST_F(CommonTabGroupTest, ATemplateWithoutTextBuildsNothing) {
    EXPECT_EQ(
        CommonTabGroup::Attach(group, engine::ObjectTemplate::Load("Templates/TabWithoutText"), {},
                               {200, 100}, {0, 0}, false, {"A"}),
        nullptr);
    EXPECT_EQ(CommonTabGroup::Attach(nullptr, engine::ObjectTemplate::Load("Templates/Tab"), {},
                                     {200, 100}, {0, 0}, false, {"A"}),
              nullptr);
    // Both refusals, for the template and for the null object, must leave no trace: no half-built
    // tab and no GridLayout on the group.
    EXPECT_EQ(group->GetTransform().ChildCount(), 0u);
    EXPECT_EQ(group->GetComponent<engine::GridLayout>(), nullptr);
}

TEST_F(CommonTabGroupTest, RefreshNamesTheTabsAndAddsMissingOnes) {
    // One child is present before Refresh, so a tabCount of 3 means two tabs must be added and not
    // three.
    Make("existing", group);
    auto* tabs = group->AddComponent<CommonTabGroup>();
    tabs->tabCount = 3;
    tabs->tabName = {"One", "Two", "Three"};
    tabs->Refresh();
    ASSERT_EQ(group->GetTransform().ChildCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        engine::SceneObject& tab = Tab(i);
        // Object names count from 1 while children count from 0, so child 0 is "tab_1" and child 2
        // is "tab_3". This covers the child that was there beforehand, which must lose the name
        // "existing".
        EXPECT_EQ(tab.Name(), "tab_" + std::to_string(i + 1));
        const auto* text = tab.GetTransform().GetChild(0)->GetObject().GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(), tabs->tabName[i]);
        ASSERT_NE(tab.GetComponent<engine::Toggle>(), nullptr) << tab.Name();
        EXPECT_EQ(tab.GetComponent<engine::Toggle>()->Group(),
                  group->GetComponent<engine::ToggleGroup>());
    }
}

}  // namespace
