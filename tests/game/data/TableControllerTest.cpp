// The table controller's start-up in a scene, and LocalizeKey fetching its text once, on its
// first frame update.
#include "game/data/TableController.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/data/FixtureTables.h"
#include "game/data/LocalizeKey.h"
#include "support/EngineTest.h"

namespace {

class TableControllerTest : public engine::test::EngineTest {
  protected:
    // Calls Init by hand, so the tables are loaded when this returns and no frame is needed.
    // Overrides and log captures must therefore be set up before the call.
    TableController* StartController() {
        engine::SceneObject* holder = Make("TableController");
        auto* controller = holder->AddComponent<TableController>();
        controller->Init();
        return controller;
    }

    game::test::FixtureTables tables;
};

TEST_F(TableControllerTest, InitLoadsTheTablesAndSurvivesSceneChanges) {
    TableController* controller = StartController();
    EXPECT_EQ(TableController::instance, controller);
    ASSERT_NE(controller->dataTable, nullptr);
    EXPECT_EQ(controller->dataTable->dic_TankBaseData.size(), 14u);
    // After Init the object belongs to the kept scene, which is what carries it through scene
    // changes.
    EXPECT_EQ(&controller->GetObject().GetScene(), &engine->KeptScene());

    engine::SceneObject::Destroy(&controller->GetObject());
    // The instance pointer is static and can outlive the scene object, so it has to be null again
    // before another test looks for a controller. The frame lets the destruction run.
    Frames(1);
    EXPECT_EQ(TableController::instance, nullptr);
}

TEST_F(TableControllerTest, ABadTableIsLoggedAndTheTablesAfterItStayEmpty) {
    tables.Override("Localization", "key,english,korean\ncancel,1,2\n");
    engine::ScopedLogCapture log;
    TableController* controller = StartController();
    EXPECT_TRUE(log.Contains("Localization line 2, column \"english\"")) << log.Text();
    // dataTable itself still exists after a failed load, so code that checks only the pointer can
    // meet empty dictionaries.
    EXPECT_TRUE(controller->dataTable->dic_Localize.empty());
    EXPECT_TRUE(controller->dataTable->dic_RewardPieceData.empty());
    engine::SceneObject::Destroy(&controller->GetObject());
    Frames(1);
}

TEST_F(TableControllerTest, LocalizeKeyShowsItsTextOnItsFirstUpdateOnly) {
    TableController* controller = StartController();
    // The false creates the object inactive, which separates activation from the first update
    // below.
    engine::SceneObject* label = Make("Label", nullptr, false);
    auto* widget = label->AddComponent<engine::Text>();
    auto* localize = label->AddComponent<LocalizeKey>();
    localize->key = E_LocalizeKey::LackOfMoney;
    localize->isUpper = true;
    Frames(1);
    // Inactive objects get no update.
    EXPECT_FALSE(localize->IsSet());
    label->SetActive(true);
    EXPECT_FALSE(localize->IsSet()) << "not at activation, at the first update";
    Frames(1);
    EXPECT_TRUE(localize->IsSet());
    EXPECT_EQ(widget->GetText(), "NOT ENOUGH GOLD.\nWIN MORE BATTLES!");
    // Later updates do not fetch again, even with another key, so code's own text stays.
    localize->key = E_LocalizeKey::cancel;
    widget->SetText("12,500");
    Frames(2);
    EXPECT_EQ(widget->GetText(), "12,500");
    engine::SceneObject::Destroy(&controller->GetObject());
    Frames(1);
}

TEST_F(TableControllerTest, LocalizeKeyWithoutTablesLogsAndShowsNothing) {
    // No controller is started here, so the component's first update finds no tables and must log
    // the object's name and leave the text empty.
    engine::SceneObject* label = Make("Label");
    auto* localize = label->AddComponent<LocalizeKey>();
    engine::ScopedLogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("Label")) << log.Text();
    EXPECT_EQ(localize->ShownText(), "");
}

TEST(ToUpperTextTest, OnlyLatinLettersChange) {
    // Hangul letters take several bytes each in UTF-8, all above 127, and these must pass through
    // unchanged, as must digits and punctuation.
    EXPECT_EQ(ToUpperText("Gold x2, 골드!"), "GOLD X2, 골드!");
}

}  // namespace
