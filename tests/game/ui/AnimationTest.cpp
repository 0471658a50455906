// The self-running animations: the pop-in's timings and restart, the hop and its restart on
// re-enabling, the endless spin.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "game/ui/BounceAnimation.h"
#include "game/ui/RotationObjAni.h"
#include "game/ui/ScaleAnimation.h"
#include "support/EngineTest.h"

namespace {

// Steps the pop-in, hop and spin components through game time and checks the transform at chosen
// moments. A test marks the time with Now() before it starts an animation, then calls Until with
// growing offsets from that mark, so frame overshoot does not add up from one check to the next.
// PlayAni starts the pop-in, while the hop and the spin start when their object is activated.
class AnimationTest : public engine::test::EngineTest {
  protected:
    /// Runs frames until `seconds` of game time have passed since `from`.
    void Until(double from, double seconds) {
        // The small tolerance absorbs rounding, so a total a hair below the target does not cost
        // an extra frame. A target already passed runs no frames.
        while (engine->GetTime().ScaledTotal() + 1e-9 < from + seconds) {
            Frames(1);
        }
    }
    [[nodiscard]] double Now() const { return engine->GetTime().ScaledTotal(); }
};

TEST_F(AnimationTest, APopInGrowsPastItsSizeAndSettles) {
    engine::SceneObject* star = Make("Star");
    auto* pop = star->AddComponent<ScaleAnimation>();
    const double start = Now();
    pop->PlayAni(0.5f, 0.3f);  // the result stars' timing
    const auto scale = [&] { return star->GetTransform().LocalScale().x; };
    // No frame has run yet, so PlayAni itself must set the scale to zero; otherwise the star would
    // show during the delay.
    EXPECT_EQ(scale(), 0.0f);
    Until(start, 0.47);
    EXPECT_EQ(scale(), 0.0f) << "waiting out the delay";
    // This is 0.06 s into the growth of 0.12 s, so the scale must lie strictly between 0 and 1.1.
    Until(start, 0.56);
    EXPECT_GT(scale(), 0.0f);
    EXPECT_LT(scale(), 1.1f) << "growing";
    Until(start, 0.5 + 0.12 + 0.02);
    EXPECT_FLOAT_EQ(scale(), 1.1f) << "1.1 after 0.12 s";
    EXPECT_EQ(star->GetTransform().LocalScale().z, 1.0f);
    Until(start, 0.5 + 0.39);
    EXPECT_FLOAT_EQ(scale(), 1.1f) << "the growth phase lasts 0.4 s";
    // 0.45 s lies between the settling at 0.43 s and the end at 0.5 s, so the size is final while
    // IsPlaying is still true.
    Until(start, 0.5 + 0.45);
    EXPECT_FLOAT_EQ(scale(), 1.0f) << "back to size by 0.43 s";
    EXPECT_TRUE(pop->IsPlaying());
    Until(start, 0.5 + 0.52);
    EXPECT_FALSE(pop->IsPlaying()) << "ends 0.5 s after the delay";
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(AnimationTest, PlayingAgainRestartsFromNothing) {
    engine::SceneObject* icon = Make("Icon");
    auto* pop = icon->AddComponent<ScaleAnimation>();
    const double first = Now();
    pop->PlayAni(0, 0.3f);
    // Without a delay, 1.1 is reached at 0.12 s and held until 0.4 s, so the restart comes in the
    // middle of a run.
    Until(first, 0.3);
    ASSERT_FLOAT_EQ(icon->GetTransform().LocalScale().x, 1.1f);
    const double second = Now();
    pop->PlayAni(0.2f, 0.3f);
    EXPECT_EQ(icon->GetTransform().LocalScale().x, 0.0f);
    // The first run would now be 0.47 s old and back at size 1, so a scale of zero shows that it
    // has stopped writing.
    Until(second, 0.17);
    EXPECT_EQ(icon->GetTransform().LocalScale().x, 0.0f) << "the first run no longer moves it";
    Until(second, 0.2 + 0.6);
    EXPECT_FLOAT_EQ(icon->GetTransform().LocalScale().x, 1.0f);

    pop->Clear();
    EXPECT_EQ(icon->GetTransform().LocalScale().x, 0.0f);
}

TEST_F(AnimationTest, AHopRisesAHundredAndFallsBackEveryRePlayTime) {
    // Created inactive, so that the resting position and rePlayTime are set before activation
    // starts the hop.
    engine::SceneObject* arrow = Make("Arrow", nullptr, false);
    arrow->GetTransform().SetLocalPosition({30, 200, 0});
    auto* bounce = arrow->AddComponent<BounceAnimation>();
    bounce->rePlayTime = 2;
    const double start = Now();
    arrow->SetActive(true);
    const auto y = [&] { return arrow->GetTransform().LocalPosition().y; };

    // A hop lasts 0.9 s and peaks halfway, at 0.45 s, where the height is 200 + 100 = 300.
    Until(start, 0.45 + 0.02);
    EXPECT_NEAR(y(), 300, 4) << "the top of the hop";
    EXPECT_EQ(arrow->GetTransform().LocalPosition().x, 30);
    EXPECT_EQ(arrow->GetTransform().LocalPosition().z, 1) << "depth 1 while hopping";
    Until(start, 0.95);
    EXPECT_FLOAT_EQ(y(), 200) << "down again after 0.9 s";
    // The rest lasts from 0.9 s to 2.9 s: 2.85 s is still resting, and 3.1 s is 0.2 s into the
    // second hop.
    Until(start, 0.9 + 1.95);
    EXPECT_FLOAT_EQ(y(), 200) << "resting for rePlayTime";
    Until(start, 0.9 + 2 + 0.2);
    EXPECT_GT(y(), 200) << "the next hop";
}

TEST_F(AnimationTest, ReenablingMidHopSnapsBackAndWaitsForTheNextHop) {
    engine::SceneObject* arrow = Make("Arrow", nullptr, false);
    arrow->GetTransform().SetLocalPosition({0, 50, 0});
    auto* bounce = arrow->AddComponent<BounceAnimation>();
    bounce->rePlayTime = 1;
    const double start = Now();
    arrow->SetActive(true);
    // The first hop ends at 0.9 s and the rest at 1.9 s, so 2.1 s is 0.2 s into the second hop.
    Until(start, 0.9 + 1.2);  // the first hop has run; the second is under way
    ASSERT_GT(arrow->GetTransform().LocalPosition().y, 50);

    // No frame runs between switching off and on again, so these calls themselves must restore the
    // position.
    arrow->SetActive(false);
    const double back = Now();
    arrow->SetActive(true);
    EXPECT_EQ(arrow->GetTransform().LocalPosition(), engine::Vec3(0, 50, 0))
        << "the resting position, depth included";
    Until(back, 0.95);
    EXPECT_FLOAT_EQ(arrow->GetTransform().LocalPosition().y, 50) << "waits rePlayTime first";
    Until(back, 1.2);
    EXPECT_GT(arrow->GetTransform().LocalPosition().y, 50);
}

TEST_F(AnimationTest, ASpinTurnsOnceEveryPlaytimeForever) {
    engine::SceneObject* gear = Make("Gear", nullptr, false);
    auto* spin = gear->AddComponent<RotationObjAni>();
    spin->playtime = 2;
    const double start = Now();
    gear->SetActive(true);
    // Adding 360 before the remainder turns a negative angle into its positive equal: -90 becomes
    // 270, while 90 stays 90.
    const auto angle = [&] {
        const float z = gear->GetTransform().EulerAngles().z;
        return std::fmod(z + 360.0f, 360.0f);
    };
    // One turn in 2 s is 180 degrees a second, so 0.5 s gives 90; the tolerance of 3 degrees
    // equals 1/60 s of turning.
    Until(start, 0.5);
    EXPECT_NEAR(angle(), 90, 3);
    Until(start, 1.0);
    EXPECT_NEAR(angle(), 180, 3);
    Until(start, 2.0 + 0.5);
    EXPECT_NEAR(angle(), 90, 6) << "the second turn";
    Until(start, 20.5);
    // Comparing two late samples leaves out any drift gathered over the earlier turns. The added
    // 360 handles the wrap: from 350 to 80 gives 90.
    const float late = angle();
    Until(start, 21.0);
    EXPECT_NEAR(std::fmod(angle() - late + 360.0f, 360.0f), 90, 3) << "still spinning";
}

}  // namespace
