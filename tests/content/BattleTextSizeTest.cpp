// Every text of the battle screen reads on a phone: its capital letters stand at least 28 canvas
// units tall on the 1080 x 1920 design (14 pixels in a 540 x 960 window), measured with the font
// the screen draws them in, for the HUD, the tank badges and every kind of damage number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/InputDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/UiDrawSource.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleTest.h"
#include "game/battle/DamageText.h"
#include "game/battle/DamageTextController.h"
#include "game/battle/EnemyTank.h"

namespace {

constexpr float kFloor = 28;  // canvas units

class BattleTextSizeTest : public battle_test::BattleTest {
  protected:
    // The height of a capital letter per unit of font size, in the font the texts use.
    static float CapRatio(const engine::Text& text) {
        const std::string path = text.FontPath().empty()
                                     ? std::string(engine::UiDrawSource::kDefaultFont)
                                     : text.FontPath();
        const auto atlas =
            engine::GlyphAtlas::Create(engine::Resources::Instance().LoadFont(path), 200);
        return atlas != nullptr ? static_cast<float>(atlas->Get(U'H').height) / 200.0f : 0.0f;
    }
    // The text's scale on its canvas: every scale between it and the canvas.
    static float ScaleOnCanvas(const engine::Transform& t, const engine::Transform& canvas) {
        float scale = 1;
        for (const engine::Transform* at = &t; at != nullptr && at != &canvas; at = at->Parent()) {
            scale *= at->LocalScale().y;
        }
        return scale;
    }
    static void Collect(engine::Transform& t, std::vector<engine::Text*>& texts) {
        if (auto* text = t.GetObject().GetComponent<engine::Text>()) {
            texts.push_back(text);
        }
        for (std::size_t i = 0; i < t.ChildCount(); ++i) {
            Collect(*t.GetChild(i), texts);
        }
    }
};

TEST_F(BattleTextSizeTest, EveryBattleTextStandsAtLeast28UnitsTall) {
    StartBattle(1);
    BuyTank();  // a tank on the grid with its level badge
    RunUntil([] { return !LivingEnemies().empty(); });
    int measured = 0;
    for (const char* canvasName : {"UICanvas", "MainCanvas", "TankDragCanvas"}) {
        engine::SceneObject* canvas = engine::InputDriver::FindByPath(canvasName);
        ASSERT_NE(canvas, nullptr) << canvasName;
        std::vector<engine::Text*> texts;
        Collect(canvas->GetTransform(), texts);  // shown or not: each one shows at some time
        for (const engine::Text* text : texts) {
            const float ratio = CapRatio(*text);
            ASSERT_GT(ratio, 0.5f) << "the font of " << text->GetObject().Path();
            const float scale = ScaleOnCanvas(text->GetTransform(), canvas->GetTransform());
            if (scale == 0) {
                continue;  // folded away by its clip (the countdown after it ran): not drawn
            }
            const float tall = static_cast<float>(text->FontSize()) * ratio * scale;
            EXPECT_GE(tall, kFloor) << text->GetObject().Path() << " (\"" << text->GetText()
                                    << "\") stands " << tall << " units tall";
            ++measured;
        }
    }
    EXPECT_GT(measured, 30) << "the HUD's texts were found";

    // Damage numbers in each look, at the size their clip holds them for most of its length.
    ASSERT_NE(DamageTextController::instance, nullptr);
    for (const DamageStyle style :
         {DamageStyle::NORMAL, DamageStyle::SPLASH, DamageStyle::POISON, DamageStyle::BONUS}) {
        DamageTextController::instance->ShowDamageText(&LivingEnemies().front()->GetTransform(),
                                                       123, style);
        const DamageText* number = DamageTextController::instance->DamageTextList().back();
        const engine::Text& label = *number->DamageLabel();
        const float tall = static_cast<float>(label.FontSize()) * CapRatio(label) *
                           number->GetTransform().LocalScale().y;
        EXPECT_GE(tall, kFloor) << "damage number style " << static_cast<int>(style);
    }
}

}  // namespace
