// Scale tweens: the exact end value whatever the frame steps, the completion callback, replacing
// and chaining tweens, stopping with the object, easing, and scaled time.
#include "engine/anim/ScaleTween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// Runs tweens on objects from one engine and reads the scale back after a chosen number of frames.
// Steps of 0.125 s and 0.25 s are exact in binary, so those tests compare scales with plain
// equality.
class ScaleTweenTest : public test::EngineTest {
  protected:
    // The start scale (2, 2, 1) differs from the default of one, so a tween that began from the
    // default would give other numbers in every test that uses it.
    SceneObject* Body() {
        SceneObject* body = Make("Body");
        body->GetTransform().SetLocalScale({2, 2, 1});
        return body;
    }
    static Vec3 ScaleOf(SceneObject* object) { return object->GetTransform().LocalScale(); }
};

struct StepCase {
    float duration;
    double step;
};

TEST_F(ScaleTweenTest, ReachesTheTargetExactlyWhateverTheFrameSteps) {
    // The steps are chosen so that a duration is rarely a whole number of frames: 0.1 s in steps
    // of 0.03 s needs 3.33 frames, and 0.25 s is passed by a single step of 1 s.
    const StepCase cases[] = {
        {0.1f, 1.0 / 60}, {0.1f, 0.03}, {1.0f / 3, 1.0 / 7}, {0.25f, 1.0}, {0.7f, 0.1}};
    const Vec3 to{0.9f * 2, 0.9f * 2, 1};
    for (const auto& c : cases) {
        SceneObject* body = Body();
        int completions = 0;
        ASSERT_NE(ScaleTween::ScaleTo(*body, to, c.duration, Ease::Linear,
                                      [&completions] { ++completions; }),
                  nullptr);
        // Rounding up covers the whole duration, and the extra frame shows that the end value
        // stays and the callback does not run twice. For 0.1 s in steps of 0.03 s this gives
        // ceil(3.33) + 1 = 5 frames.
        const int frames = static_cast<int>(std::ceil(c.duration / c.step)) + 1;
        for (int i = 0; i < frames; ++i) {
            Frames(1, c.step);
            const Vec3 now = ScaleOf(body);
            // A linear tween from 2 down to about 1.8 must stay between the two. There is no
            // tolerance, so even a rounding error past the target fails.
            EXPECT_TRUE(now.x <= 2 && now.x >= to.x) << "overshoot at frame " << i;
        }
        EXPECT_EQ(ScaleOf(body), to) << c.duration << " s in steps of " << c.step;
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(body->GetComponent<ScaleTween>()->IsPlaying());
    }
}

TEST_F(ScaleTweenTest, LinearTweenIsHalfwayAtHalfTime) {
    SceneObject* body = Body();
    ScaleTween* tween = ScaleTween::ScaleTo(*body, {4, 0, 1}, 0.5f);
    ASSERT_NE(tween, nullptr);
    // Two steps make 0.25 s of 0.5 s. Half way from (2, 2, 1) to (4, 0, 1) is (3, 1, 1): x grows,
    // y shrinks and z rests.
    Frames(2, 0.125);
    EXPECT_EQ(ScaleOf(body), Vec3(3, 1, 1));
    EXPECT_FLOAT_EQ(tween->Elapsed(), 0.25f);
    EXPECT_TRUE(tween->IsPlaying());
}

TEST_F(ScaleTweenTest, TheCallbackMayStartTheNextTween) {
    // The wind-up of a shot: down to 0.9 and back to 1, each over 0.1 s.
    SceneObject* body = Make("Body");
    // The outer callback writes here by reference during Frames, so this must outlive the tween.
    Vec3 atTurn;
    int backs = 0;
    ScaleTween::ScaleTo(*body, {0.9f, 0.9f, 1}, 0.1f, Ease::OutQuad, [&] {
        atTurn = ScaleOf(body);
        // This starts a tween while the finished one is still inside its callback. The component
        // must be done with its old state before it calls out, or it would wipe out the new tween.
        ScaleTween::ScaleTo(*body, Vec3::One(), 0.1f, Ease::OutQuad, [&backs] { ++backs; });
    });
    Frames(8);
    // The callback already sees the exact end scale, not the value of the frame before.
    EXPECT_EQ(atTurn, Vec3(0.9f, 0.9f, 1));
    EXPECT_TRUE(body->GetComponent<ScaleTween>()->IsPlaying());
    EXPECT_GT(ScaleOf(body).x, 0.9f);
    Frames(7);
    EXPECT_EQ(ScaleOf(body), Vec3::One());
    EXPECT_EQ(backs, 1);
    // Both tweens ran on one component; ScaleTo reuses the one that is there.
    EXPECT_EQ(body->GetComponents<ScaleTween>().size(), 1u);
}

TEST_F(ScaleTweenTest, ANewTweenReplacesTheRunningOneFromWhereItIs) {
    SceneObject* body = Body();
    bool firstDone = false;
    ScaleTween::ScaleTo(*body, {0, 0, 1}, 1.0f, Ease::Linear, [&firstDone] { firstDone = true; });
    // Half of the first second has passed, so x and y are half way from 2 to 0.
    Frames(2, 0.25);
    EXPECT_EQ(ScaleOf(body), Vec3(1, 1, 1));

    ScaleTween* second = ScaleTween::ScaleTo(*body, {3, 3, 3}, 0.5f);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->From(), Vec3(1, 1, 1));
    // Half of the second tween's 0.5 s takes each axis from 1 to 2, half way to 3.
    Frames(1, 0.25);
    EXPECT_EQ(ScaleOf(body), Vec3(2, 2, 2));
    // By now 1.75 s have passed in all, beyond the 1 s the first tween asked for, so its callback
    // was dropped and not merely delayed.
    Frames(4, 0.25);
    EXPECT_EQ(ScaleOf(body), Vec3(3, 3, 3));
    EXPECT_FALSE(firstDone);
}

TEST_F(ScaleTweenTest, SwitchingTheObjectOffStopsItWithoutTheCallback) {
    SceneObject* body = Body();
    bool done = false;
    ScaleTween* tween =
        ScaleTween::ScaleTo(*body, {0, 0, 0}, 1.0f, Ease::Linear, [&done] { done = true; });
    Frames(2, 0.25);
    body->SetActive(false);
    EXPECT_FALSE(tween->IsPlaying());
    // Switching on again does not resume the tween: 2 s more leave the scale where it stopped,
    // half way to zero at (1, 1, 0.5).
    body->SetActive(true);
    Frames(8, 0.25);
    EXPECT_EQ(ScaleOf(body), Vec3(1, 1, 0.5f));
    EXPECT_FALSE(done);
}

TEST_F(ScaleTweenTest, DestroyingTheObjectEndsTheTween) {
    SceneObject* body = Body();
    bool done = false;
    ScaleTween::ScaleTo(*body, {0, 0, 0}, 0.5f, Ease::Linear, [&done] { done = true; });
    Frames(1, 0.25);
    SceneObject::Destroy(body);
    // These frames run past the 0.5 s duration, so a tween still registered would have called
    // back. The member count shows that it also left the system's list.
    Frames(4, 0.25);
    EXPECT_FALSE(done);
    EXPECT_EQ(AnimationSystem::Of(*engine).MemberCount(AnimationSystem::Stage::Tweens), 0u);
}

TEST_F(ScaleTweenTest, CompleteAndStopEndItAtOnce) {
    SceneObject* body = Body();
    int done = 0;
    ScaleTween* tween =
        ScaleTween::ScaleTo(*body, {5, 5, 5}, 10.0f, Ease::Linear, [&done] { ++done; });
    // Complete sets the target and runs the callback inside the call, without waiting for a frame.
    tween->Complete();
    EXPECT_EQ(ScaleOf(body), Vec3(5, 5, 5));
    EXPECT_EQ(done, 1);
    tween->Complete();  // nothing runs now
    EXPECT_EQ(done, 1);

    ScaleTween::ScaleTo(*body, {1, 1, 1}, 1.0f, Ease::Linear, [&done] { ++done; });
    Frames(1, 0.25);
    // The pointer from the first ScaleTo stops the second tween, because both use the same
    // component. A quarter of the way from 5 to 1 is 4, and Stop leaves it there without calling
    // back.
    tween->Stop();
    Frames(8, 0.25);
    EXPECT_EQ(ScaleOf(body), Vec3(4, 4, 4));
    EXPECT_EQ(done, 1);
}

TEST_F(ScaleTweenTest, ZeroAndBadDurationsFinishAtOnce) {
    SceneObject* body = Body();
    int done = 0;
    // With no time to spend, ScaleTo sets the scale and calls back before it returns.
    ScaleTween::ScaleTo(*body, {3, 3, 3}, 0.0f, Ease::Linear, [&done] { ++done; });
    EXPECT_EQ(ScaleOf(body), Vec3(3, 3, 3));
    EXPECT_EQ(done, 1);

    ScopedLogCapture log;
    // Negative and NaN durations still reach the target and call back, so code waiting on the
    // callback goes on. The count rises from 1 to 3.
    ScaleTween::ScaleTo(*body, {4, 4, 4}, -1.0f, Ease::Linear, [&done] { ++done; });
    ScaleTween::ScaleTo(*body, {5, 5, 5}, NAN, Ease::Linear, [&done] { ++done; });
    EXPECT_EQ(ScaleOf(body), Vec3(5, 5, 5));
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(log.Contains("bad duration")) << log.Text();
}

TEST_F(ScaleTweenTest, AnObjectThatIsOffGetsNoTween) {
    SceneObject* body = Make("Body", nullptr, /*active=*/false);
    ScopedLogCapture log;
    EXPECT_EQ(ScaleTween::ScaleTo(*body, {0, 0, 0}, 1.0f), nullptr);
    EXPECT_TRUE(log.Contains("'Body' is not active")) << log.Text();
    body->SetActive(true);
    // The refused tween was not kept for later: 1.25 s after switching on, the scale is still the
    // default.
    Frames(5, 0.25);
    EXPECT_EQ(ScaleOf(body), Vec3::One());
}

TEST_F(ScaleTweenTest, TweensRunOnScaledTime) {
    SceneObject* body = Body();
    ScaleTween::ScaleTo(*body, {0, 0, 1}, 1.0f);
    // At scale 0 the 2.5 s of frames add nothing. At scale 2 one frame of 0.25 s counts as 0.5 s,
    // half of the tween.
    Time::SetScale(0);
    Frames(10, 0.25);
    EXPECT_EQ(ScaleOf(body), Vec3(2, 2, 1));
    Time::SetScale(2);
    Frames(1, 0.25);
    EXPECT_EQ(ScaleOf(body), Vec3(1, 1, 1));
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic, Ease::InOutSine, Ease::OutBack}) {
        // The ends are compared exactly, and input outside 0 to 1 is clamped. NaN gives 0, the
        // start of the curve.
        EXPECT_EQ(EaseValue(ease, 0), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1), 1.0f);
        EXPECT_EQ(EaseValue(ease, -3), 0.0f);
        EXPECT_EQ(EaseValue(ease, 4), 1.0f);
        EXPECT_EQ(EaseValue(ease, NAN), 0.0f);
        // Half way each curve is somewhere sensible, and it changes smoothly near its ends.
        const float mid = EaseValue(ease, 0.5f);
        EXPECT_GT(mid, 0.0f);
        // The limit is above 1 because OutBack may already have passed its end value by half way.
        EXPECT_LT(mid, 1.1f);
        EXPECT_NEAR(EaseValue(ease, 0.999f), 1.0f, 0.01f);
        EXPECT_NEAR(EaseValue(ease, 0.001f), 0.0f, 0.01f);
    }
    // InQuad squares its input, 0.5 * 0.5 = 0.25, and OutQuad is its mirror image, 1 - 0.25 =
    // 0.75.
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // it overshoots, then settles
}

}  // namespace
}  // namespace engine
