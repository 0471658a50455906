// Damage numbers: first-free reuse, grouped texts, the sideways offset, the clip's length and
// the reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/battle/DamageText.h"
#include "game/battle/DamageTextController.h"
#include "support/EngineTest.h"

namespace {

using engine::SceneObject;

class DamageTextControllerTest : public engine::test::EngineTest {
  protected:
    DamageTextControllerTest() {
        SceneObject* canvas = Make("DamageTextCanvas");
        controller = canvas->AddComponent<DamageTextController>();
        controller->damageTextTemplate = engine::ObjectTemplate::Load("Templates/DamageText");
        controller->Init();
        enemy = Make("Enemy_0");
        enemy->GetTransform().SetLocalPosition({120, -300, 0});
    }
    ~DamageTextControllerTest() override { engine::ObjectTemplate::ClearCache(); }

    void Hit(int damage = 10) { controller->ShowDamageText(&enemy->GetTransform(), damage); }
    [[nodiscard]] const std::vector<DamageText*>& Numbers() const {
        return controller->DamageTextList();
    }
    [[nodiscard]] float ClipLength() const {
        return Numbers().front()->GetComponent<engine::AnimationPlayer>()->ClipLength();
    }

    DamageTextController* controller = nullptr;
    SceneObject* enemy = nullptr;
};

TEST_F(DamageTextControllerTest, InitMakesTheControllerTheInstanceWithAnEmptyPool) {
    EXPECT_EQ(DamageTextController::instance, controller);
    EXPECT_TRUE(Numbers().empty());
}

TEST_F(DamageTextControllerTest, HitsWithinOneClipUseDifferentNumbersAndAFinishedOneIsReused) {
    for (int i = 0; i < 10; ++i) {
        Hit(i);
        Frames(1);
    }
    ASSERT_EQ(Numbers().size(), 10u);
    for (DamageText* number : Numbers()) {
        EXPECT_TRUE(number->bUseingNow());
    }
    DamageText* first = Numbers().front();
    // The first number was shown ten frames ago; let its clip run out.
    Frames(static_cast<int>(ClipLength() * 60.0f) - 8);
    ASSERT_FALSE(first->bUseingNow()) << "the first number's clip has ended";
    ASSERT_TRUE(Numbers().back()->bUseingNow()) << "the last one still plays";

    Hit(11);
    EXPECT_EQ(Numbers().size(), 10u) << "no new number while one is free";
    EXPECT_TRUE(first->bUseingNow());
    EXPECT_EQ(first->DamageLabel()->GetText(), "11");
}

TEST_F(DamageTextControllerTest, ANumberIsBusyForItsClipsLengthAndReportsTheEnd) {
    Hit();
    DamageText* number = Numbers().front();
    int finished = 0;
    number->Del_FinishAnim = [&] { ++finished; };
    const float length = ClipLength();
    ASSERT_GT(length, 0.2f);
    Frames(static_cast<int>(length * 60.0f) - 2);
    EXPECT_TRUE(number->bUseingNow());
    EXPECT_EQ(finished, 0);
    Frames(3);
    EXPECT_FALSE(number->bUseingNow());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(number->GetObject().ActiveSelf()) << "the object stays on; its clip hid it";
}

TEST_F(DamageTextControllerTest, TheTextGroupsThousands) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"}, {7, "7"}, {999, "999"}, {1100, "1,100"}, {1234567, "1,234,567"}};
    for (const auto& [damage, text] : cases) {
        Hit(damage);
        EXPECT_EQ(Numbers().back()->DamageLabel()->GetText(), text) << damage;
    }
}

TEST_F(DamageTextControllerTest, NumbersStandBesideTheEnemyWithIndependentOffsets) {
    engine::Random::Global().Seed(42);
    engine::Random expected(42);
    Hit();
    Hit();
    ASSERT_EQ(Numbers().size(), 2u);
    for (DamageText* number : Numbers()) {
        const int offset = expected.Range(-35, 35);
        const engine::Vec3 at = number->GetTransform().LocalPosition();
        EXPECT_EQ(at.x, 120.0f + static_cast<float>(offset));
        EXPECT_EQ(at.y, -300.0f);
        EXPECT_EQ(at.z, 0.0f);
    }
}

TEST_F(DamageTextControllerTest, OffsetsStayWithinMinus35To34) {
    int lowest = 100;
    int highest = -100;
    for (int i = 0; i < 400; ++i) {
        Hit();
        const int offset =
            static_cast<int>(Numbers().back()->GetTransform().LocalPosition().x) - 120;
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset);
    }
    EXPECT_EQ(lowest, -35);
    EXPECT_EQ(highest, 34);
}

TEST_F(DamageTextControllerTest, ResetHidesEveryNumberAndThePoolServesTheNextBattle) {
    Hit();
    Hit();
    ASSERT_EQ(Numbers().size(), 2u);
    auto* tasks = engine::test::EngineTest::Make("Owner")->AddComponent<engine::test::TaskOwner>();
    tasks->StartTask("ResetGame", controller->ResetGame());
    Frames(1);
    for (DamageText* number : Numbers()) {
        EXPECT_FALSE(number->GetObject().ActiveSelf());
        EXPECT_FALSE(number->bUseingNow()) << "a hidden number is free again";
    }
    Hit(5);
    Hit(6);
    EXPECT_EQ(Numbers().size(), 2u) << "the hidden numbers were reused";
    EXPECT_TRUE(Numbers().front()->GetObject().ActiveSelf());
}

TEST_F(DamageTextControllerTest, ATemplateWithoutANumberShowsNothing) {
    controller->damageTextTemplate =
        engine::ObjectTemplate::Parse(R"({"name": "Plain"})", "Templates/Plain.json");
    engine::ScopedLogCapture log;
    Hit();
    Hit();
    Frames(1);
    EXPECT_TRUE(Numbers().empty());
    EXPECT_EQ(controller->GetTransform().ChildCount(), 0u) << "no object left behind per hit";
    EXPECT_TRUE(log.Contains("Templates/Plain.json"));
}

}  // namespace
