// Damage numbers: first-free reuse, grouped texts, the sideways offset, the clip's length and
// the reset.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiDrawSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/battle/DamageText.h"
#include "game/battle/DamageTextController.h"
#include "game/combat/TankInfo.h"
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
        // The offset tests repeat this 120 and -300 in their expected values, so they have to
        // change together.
        enemy->GetTransform().SetLocalPosition({120, -300, 0});
    }
    // The template cache outlives a single test, so it is emptied here, before the base fixture is
    // torn down.
    ~DamageTextControllerTest() override { engine::ObjectTemplate::ClearCache(); }

    void Hit(int damage = 10, DamageStyle style = DamageStyle::NORMAL) {
        controller->ShowDamageText(&enemy->GetTransform(), damage, style);
    }
    [[nodiscard]] const std::vector<DamageText*>& Numbers() const {
        return controller->DamageTextList();
    }
    [[nodiscard]] float ClipLength() const {
        // Needs at least one number in the list, so a test has to call Hit() before asking for the
        // length.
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
    // One frame between hits staggers the clips, so that later the first can be over while the
    // last still plays.
    for (int i = 0; i < 10; ++i) {
        Hit(i);
        Frames(1);
    }
    ASSERT_EQ(Numbers().size(), 10u);
    for (DamageText* number : Numbers()) {
        EXPECT_TRUE(number->bUseingNow());
    }
    // With a clip of one second, or 60 frames, the wait below is 52 frames: the first number then
    // stands at 62 and is over, the last at 53 and still busy.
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
    // A counter rather than a flag, so that reporting the same end twice would fail as well.
    number->Del_FinishAnim = [&] { ++finished; };
    const float length = ClipLength();
    // Keeps the frame count below positive: even 0.2 seconds leave 12 - 2 = 10 frames to run.
    ASSERT_GT(length, 0.2f);
    // Stops just short of the end, and the three frames that follow step over it: for a 60-frame
    // clip, busy at 58 and free at 61.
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
        // No frame passes between the hits, so every earlier number is still busy and each hit
        // appends one; that makes back() the number just shown.
        Hit(damage);
        EXPECT_EQ(Numbers().back()->DamageLabel()->GetText(), text) << damage;
    }
}

TEST_F(DamageTextControllerTest, NumbersStandBesideTheEnemyWithIndependentOffsets) {
    engine::Random::Global().Seed(42);
    // A second generator with the same seed foretells the offsets. This works only while showing a
    // number takes exactly one draw from the global generator; an extra draw would shift the
    // second offset.
    engine::Random expected(42);
    Hit();
    Frames(10);  // apart in time: the first has risen out of the second's way
    Hit();
    ASSERT_EQ(Numbers().size(), 2u);
    for (DamageText* number : Numbers()) {
        const int offset = expected.Range(-35, 35);
        const engine::Vec3 at = number->GetTransform().LocalPosition();
        // Exact comparison is fine, since small whole numbers are exact in a float: an offset of
        // -35 gives 85. It also proves that the number was not pushed aside.
        EXPECT_EQ(at.x, 120.0f + static_cast<float>(offset));
        EXPECT_EQ(at.y, -300.0f);
        EXPECT_EQ(at.z, 0.0f);
    }
}

TEST_F(DamageTextControllerTest, OffsetsStayWithinMinus35To34) {
    // Both start outside the possible range, so the first hit replaces them.
    int lowest = 100;
    int highest = -100;
    // There are 70 possible offsets, so 400 hits make it very likely that both ends turn up. All
    // the numbers crowd one spot, and even then none may be pushed sideways out of the range.
    for (int i = 0; i < 400; ++i) {
        Hit();
        const int offset =
            static_cast<int>(Numbers().back()->GetTransform().LocalPosition().x) - 120;
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset);
    }
    // The upper bound of Range(-35, 35) is exclusive for integers, hence 34 and not 35 at the top.
    EXPECT_EQ(lowest, -35);
    EXPECT_EQ(highest, 34);
}

TEST_F(DamageTextControllerTest, ResetHidesEveryNumberAndThePoolServesTheNextBattle) {
    Hit();
    Hit();
    ASSERT_EQ(Numbers().size(), 2u);
    // ResetGame() returns a task that does its work only when a component runs it, so a separate
    // owner starts it and the next frame carries it out.
    auto* tasks = engine::test::EngineTest::Make("Owner")->AddComponent<engine::test::TaskOwner>();
    tasks->StartTask("ResetGame", controller->ResetGame());
    Frames(1);
    for (DamageText* number : Numbers()) {
        EXPECT_FALSE(number->GetObject().ActiveSelf());
        EXPECT_FALSE(number->bUseingNow()) << "a hidden number is free again";
    }
    // Two hits for two hidden numbers: if the reset had left either one busy, the list would grow
    // to three.
    Hit(5);
    Hit(6);
    EXPECT_EQ(Numbers().size(), 2u) << "the hidden numbers were reused";
    EXPECT_TRUE(Numbers().front()->GetObject().ActiveSelf());
}

TEST_F(DamageTextControllerTest, ATemplateWithoutANumberShowsNothing) {
    // This template parses well but has no DamageText component, so the controller finds nothing
    // to show.
    controller->damageTextTemplate =
        engine::ObjectTemplate::Parse(R"({"name": "Plain"})", "Templates/Plain.json");
    // Capturing has to begin before the hits, as the message that names the template is logged
    // while they are handled.
    engine::ScopedLogCapture log;
    Hit();
    Hit();
    // Gives any removal put off to the end of a frame time to happen before the children are
    // counted.
    Frames(1);
    EXPECT_TRUE(Numbers().empty());
    EXPECT_EQ(controller->GetTransform().ChildCount(), 0u) << "no object left behind per hit";
    EXPECT_TRUE(log.Contains("Templates/Plain.json"));
}

}  // namespace

namespace {

// The box a number covers at the height and size its clip takes it to at most, measured with
// the font the numbers are drawn in.
struct Box {
    // The order matters, because Reach fills the fields by position; y grows upwards, so bottom is
    // the smaller value.
    float left, right, bottom, top;
};
// Joins the lowest and the highest place of the rise into one box, using the peak size for both.
// At y = 0 with scale 1 and a half height of 30, the bottom is 40 - 30 = 10 and the top is kRise +
// 30. The number's own scale multiplies the size and the rise alike, so larger styles reach
// further.
Box Reach(const DamageText& number) {
    const auto font = engine::Resources::Instance().LoadFont(engine::UiDrawSource::kDefaultFont);
    const auto atlas = engine::GlyphAtlas::Create(font, 44);
    const engine::TextSize size =
        engine::TextLayout::Measure(*atlas, number.DamageLabel()->GetText());
    const engine::Vec3 at = number.GetTransform().LocalPosition();
    const float scale = number.GetTransform().LocalScale().x;
    const float halfWidth = (size.width * 0.5f + 3) * DamageTextController::kPeakScale * scale;
    const float halfHeight = (size.height * 0.5f + 3) * DamageTextController::kPeakScale * scale;
    return {at.x - halfWidth, at.x + halfWidth, at.y + 40 * scale - halfHeight,
            at.y + DamageTextController::kRise * scale + halfHeight};
}

}  // namespace

TEST_F(DamageTextControllerTest, ANumberOfAnEnemyAtTheScreensEdgeStaysWholeOnScreen) {
    // Checked first because Reach builds a glyph atlas from this font and dereferences it
    // unchecked.
    ASSERT_NE(engine::Resources::Instance().LoadFont(engine::UiDrawSource::kDefaultFont), nullptr);
    // The screen spans -540 to 540 across and -960 to 960 up. An enemy at x = -540 stands on the
    // edge itself, where a number centred on it would be half outside, so the controller has to
    // move it inwards.
    const std::array<engine::Vec3, 6> places{{{-440, 250, 0},
                                              {440, -320, 0},
                                              {-530, 900, 0},
                                              {530, -950, 0},
                                              {0, 955, 0},
                                              {-540, 0, 0}}};
    for (const engine::Vec3& place : places) {
        for (const DamageStyle style : {DamageStyle::NORMAL, DamageStyle::BONUS}) {
            enemy->GetTransform().SetLocalPosition(place);
            // A long text with two separators makes the box wide, and the bonus style adds its
            // larger scale and an exclamation mark.
            Hit(1234567, style);
            const Box box = Reach(*Numbers().back());
            EXPECT_GE(box.left, -540.0f) << place.x << ", " << place.y;
            EXPECT_LE(box.right, 540.0f) << place.x << ", " << place.y;
            EXPECT_GE(box.bottom, -960.0f) << place.x << ", " << place.y;
            EXPECT_LE(box.top, 960.0f) << place.x << ", " << place.y;
            Frames(10);
        }
    }
}

TEST_F(DamageTextControllerTest, NumbersArrivingTogetherDoNotCoverEachOther) {
    // All five hits fall in the same frame, so no number has risen out of the way and the
    // controller has to spread them itself.
    for (int i = 0; i < 5; ++i) {
        Hit(96);
    }
    ASSERT_EQ(Numbers().size(), 5u);
    for (std::size_t i = 0; i < Numbers().size(); ++i) {
        for (std::size_t j = i + 1; j < Numbers().size(); ++j) {
            const engine::Vec3 a = Numbers()[i]->GetTransform().LocalPosition();
            const engine::Vec3 b = Numbers()[j]->GetTransform().LocalPosition();
            const engine::Vec2 half = DamageTextController::HalfSizeOf("96");
            // Two equal boxes are apart once their centres differ by a full width or a full
            // height. With halves of 30 and 20, a distance of 60 across or 40 up is enough, and
            // touching edges count as apart.
            EXPECT_TRUE(std::abs(a.x - b.x) >= 2 * half.x || std::abs(a.y - b.y) >= 2 * half.y)
                << "numbers " << i << " and " << j << " overlap";
        }
    }
}

TEST_F(DamageTextControllerTest, PoisonSplashAndBonusHitsLookApartBySizeOrColour) {
    struct Case {
        DamageStyle style;
        const char* text;
    };
    const std::array<Case, 4> cases{{{DamageStyle::NORMAL, "120"},
                                     {DamageStyle::SPLASH, "120"},
                                     {DamageStyle::POISON, "120"},
                                     {DamageStyle::BONUS, "120!"}}};
    std::vector<std::pair<float, engine::Color>> looks;
    for (const Case& c : cases) {
        Hit(120, c.style);
        const DamageText& number = *Numbers().back();
        EXPECT_EQ(number.DamageLabel()->GetText(), c.text);
        looks.emplace_back(number.GetTransform().LocalScale().x, number.DamageLabel()->GetColor());
        Frames(10);
    }
    // Compares all six pairs of the four styles; a difference in either scale or colour is enough.
    for (std::size_t i = 0; i < looks.size(); ++i) {
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            EXPECT_TRUE(looks[i].first != looks[j].first || looks[i].second != looks[j].second)
                << "styles " << i << " and " << j << " look the same";
        }
    }
    // The indices follow the order of the cases above: 0 is normal, 2 is poison and 3 is bonus.
    // Reordering that table would make these two checks compare the wrong styles.
    EXPECT_LT(looks[2].first, looks[0].first) << "a poison tick is smaller";
    EXPECT_GT(looks[3].first, looks[0].first) << "a bonus hit is larger";
}

// The debuff flag outranks the shooter: the same splash tank gives SPLASH without it and POISON
// with it. A null shooter is accepted and counts as a normal hit unless the flag is set.
TEST_F(DamageTextControllerTest, ADebuffsTickIsPoisonAndASplashKindsHitIsSplash) {
    EXPECT_EQ(DamageTextController::StyleOf(nullptr, 10, true), DamageStyle::POISON);
    EXPECT_EQ(DamageTextController::StyleOf(nullptr, 10, false), DamageStyle::NORMAL);
    TankInfo splash;
    splash.tankBaseData.SplashRange = 90;
    EXPECT_EQ(DamageTextController::StyleOf(&splash, 10, false), DamageStyle::SPLASH);
    EXPECT_EQ(DamageTextController::StyleOf(&splash, 10, true), DamageStyle::POISON);
}
