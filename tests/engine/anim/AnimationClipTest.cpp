// Animation clip files: parsing and its errors, keyframe interpolation, wrapping, sampling onto
// objects and the loader's cache.
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <string>

#include "AnimTestSupport.h"
#include "engine/resources/TempAssetRoot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using test::AnimTest;
using test::Tint;

// Uses EXPECT because gtest's ASSERT macros only work in functions that return void. A failed
// parse is recorded with its error text and null is still returned, so a caller that must not go
// on without a clip checks the pointer itself.
std::shared_ptr<const AnimationClip> MustParse(const std::string& text) {
    std::string error;
    auto clip = AnimationClip::Parse("Test", text, "Test.json", error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

// `value` is a float for flag curves too: 1 stands for true and 0 for false.
struct EvaluateCase {
    float time;
    float value;
};

TEST(AnimationCurveTest, InterpolatesLinearlyAndHoldsOutsideTheKeys) {
    // Two keys at 1 s make a jump: from 1 s on the later one counts.
    auto clip = MustParse(R"({"curves": [{"property": "position.x", "keys": [
        {"time": 0.5, "value": 0}, {"time": 1, "value": 10}, {"time": 1, "value": 20},
        {"time": 3, "value": 0}]}]})");
    ASSERT_NE(clip, nullptr);
    const AnimationCurve& curve = clip->Curves()[0];
    // At 0.75 s the curve is halfway from 0 to 10, so 5. At 0.999 s it is 0.499/0.5 of the way, so
    // 9.98, still on the near side of the jump. At 2 s it is halfway from 20 to 0, so 10. Times 0
    // and 7 lie outside the keys and hold the first and last value.
    const EvaluateCase cases[] = {{0, 0},  {0.5f, 0}, {0.75f, 5}, {0.999f, 9.98f},
                                  {1, 20}, {2, 10},   {3, 0},     {7, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(curve.Evaluate(c.time, 0), c.value, 1e-4) << "at " << c.time << " s";
    }
}

TEST(AnimationCurveTest, ActiveFlagStepsAtItsKeys) {
    auto clip = MustParse(R"({"curves": [{"property": "active", "keys": [
        {"time": 0.5, "value": false}, {"time": 1, "value": true}, {"time": 1.5, "value": 0}]}]})");
    ASSERT_NE(clip, nullptr);
    const AnimationCurve& curve = clip->Curves()[0];
    // A blend would give about 0.98 at 0.99 s, but a flag holds its old value until the next key
    // and flips exactly on it. The last key is written as the number 0, which counts as false.
    const EvaluateCase cases[] = {{0, 0}, {0.99f, 0}, {1, 1}, {1.49f, 1}, {1.5f, 0}, {9, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(curve.Evaluate(c.time, 0), c.value) << "at " << c.time << " s";
    }
}

// `fragment` only has to occur somewhere in the error, so the wording around it may change without
// breaking the table.
struct ParseErrorCase {
    const char* text;
    const char* fragment;
};

TEST(AnimationClipParseTest, RefusesFaultyFilesNamingThePlace) {
    // Only the first text is malformed JSON. The others are readable JSON with a single fault
    // each, so the fragment shows which check answered. Curves and keys are counted from 0: in the
    // falling-times case "key 1" is the second key, at 0.5 after 1. Equal times are not a fault,
    // as the jump in the interpolation test needs them.
    const ParseErrorCase cases[] = {
        {"not json", "Test.json: not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"speed": 1})", "unknown field 'speed'"},
        {R"({"wrap": "bounce"})", "'wrap' must be"},
        {R"({"length": -1})", "'length' must be"},
        {R"({"curves": {}})", "'curves' must be an array"},
        {R"({"curves": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]})",
         "curve 0: unknown property 'colour'"},
        {R"({"curves": [{"property": "position.w", "keys": [{"time": 0, "value": 1}]}]})",
         "unknown property 'position.w'"},
        {R"({"curves": [{"property": "scale", "keys": []}]})", "'keys' must be a non-empty"},
        {R"({"curves": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1]}]}]})",
         "key 0: expected an array of 3 numbers"},
        {R"({"curves": [{"property": "alpha", "keys": [{"time": 0, "value": [1, 0]}]}]})",
         "key 0: expected a number"},
        {R"({"curves": [{"property": "alpha", "keys": [{"time": 1, "value": 1},
                                                       {"time": 0.5, "value": 0}]}]})",
         "key 1: times must not go down"},
        {R"({"curves": [{"property": "alpha", "keys": [{"time": -1, "value": 1}]}]})",
         "not negative"},
        {R"({"curves": [{"property": "active", "keys": [{"time": 0, "value": "yes"}]}]})",
         "expected true, false or a number"},
        {R"({"curves": [{"property": "alpha", "path": 3, "keys": [{"time": 0, "value": 1}]}]})",
         "'path' must be a text"},
        {R"({"curves": [{"property": "alpha", "ease": 1, "keys": [{"time": 0, "value": 1}]}]})",
         "unknown field 'ease'"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message left by an earlier case cannot satisfy a
        // later one.
        std::string error;
        EXPECT_EQ(AnimationClip::Parse("Test", c.text, "Test.json", error), nullptr) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(AnimationClipParseTest, LengthIsTheLastKeyUnlessGiven) {
    // Holds just the member, without the outer braces, so the same curves can be wrapped with and
    // without a length. The curves end at 0.75 s and 1.25 s, so the length must come from the
    // latest key of all curves, not from the first curve.
    const std::string curves = R"("curves": [
        {"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.75, "value": 0}]},
        {"property": "scale.x", "keys": [{"time": 1.25, "value": 2}]}])";
    EXPECT_FLOAT_EQ(MustParse("{" + curves + "}")->Length(), 1.25f);
    // A given length may reach past the last key: 3 s here against 1.25 s.
    EXPECT_FLOAT_EQ(MustParse(R"({"length": 3, )" + curves + "}")->Length(), 3.0f);
    EXPECT_FLOAT_EQ(MustParse("{}")->Length(), 0.0f);
}

// `elapsed` is the time since playback began and may exceed the length or be negative; `clipTime`
// is the place in the clip it maps to.
struct ClipTimeCase {
    const char* wrap;
    float length;
    double elapsed;
    float clipTime;
};

TEST(AnimationClipParseTest, OnceClampsAndLoopWraps) {
    // With a length of 2, an elapsed 2.5 s is held at 2 by "once" and becomes 0.5 under "loop".
    // Exactly two passes, 4.0 s, land on 0 and not on the end. The last case guards the zero
    // length, where a plain remainder would be NaN.
    const ClipTimeCase cases[] = {
        {"once", 2, 0.5, 0.5f}, {"once", 2, 2.5, 2.0f}, {"once", 2, -1, 0.0f},
        {"loop", 2, 0.5, 0.5f}, {"loop", 2, 2.5, 0.5f}, {"loop", 2, 4.0, 0.0f},
        {"loop", 0, 3.0, 0.0f},
    };
    for (const auto& c : cases) {
        // std::to_string writes 2 as "2.000000", which is still a valid JSON number.
        auto clip = MustParse(R"({"wrap": ")" + std::string(c.wrap) + R"(", "length": )" +
                              std::to_string(c.length) + "}");
        EXPECT_FLOAT_EQ(clip->ClipTime(c.elapsed), c.clipTime)
            << c.wrap << " " << c.length << " s at " << c.elapsed;
    }
}

// Adds nothing to AnimTest; the separate name gives these tests their own suite while keeping the
// engine they need for scene objects.
class AnimationClipSampleTest : public AnimTest {};

TEST_F(AnimationClipSampleTest, PartCurvesLeaveTheOtherPartsAlone) {
    auto clip = MustParse(R"({"curves": [
        {"property": "position.y", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 8}]},
        {"property": "rotation.z", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
        {"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
        {"path": "Arm", "property": "color",
         "keys": [{"time": 0, "value": [0, 0, 0, 0]}, {"time": 1, "value": [1, 0.5, 0.25, 1]}]}]})");
    SceneObject* root = Make("Root");
    // The parts without a curve get values other than zero, so a sample that wrote the whole
    // vector instead of one part would show.
    root->GetTransform().SetLocalPosition({3, 0, 5});
    root->GetTransform().SetLocalEulerAngles({10, 20, 0});
    Tint* tint = root->AddComponent<Tint>();
    tint->color = {0.2f, 0.4f, 0.6f, 1};
    Tint* arm = Make("Arm", root)->AddComponent<Tint>();

    // Halfway through, y is 4 of 8, the z angle 45 of 90 and alpha 0.5. The curve with the path
    // "Arm" goes to the child and sets all four colour channels, while curves without a path act
    // on the root itself.
    clip->Sample(root->GetTransform(), 0.5f);

    EXPECT_EQ(root->GetTransform().LocalPosition(), Vec3(3, 4, 5));
    EXPECT_EQ(root->GetTransform().LocalEulerAngles(), Vec3(10, 20, 45));
    EXPECT_EQ(tint->color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(arm->color, (Color{0.5f, 0.25f, 0.125f, 0.5f}));
}

TEST_F(AnimationClipSampleTest, AlphaCurvesFadeUiImagesAndTexts) {
    auto clip = MustParse(R"({"curves": [
        {"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
        {"path": "Label", "property": "alpha",
         "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]})");
    SceneObject* root = Make("Root");
    auto* image = root->AddComponent<Image>();
    auto* label = Make("Label", root)->AddComponent<Text>();

    // The two curves run in opposite directions, so 0.75 on the image and 0.25 on the label also
    // prove that neither object received the other's curve.
    clip->Sample(root->GetTransform(), 0.25f);

    EXPECT_FLOAT_EQ(image->GetColor().a, 0.75f);
    EXPECT_FLOAT_EQ(label->GetColor().a, 0.25f);
}

TEST_F(AnimationClipSampleTest, MissingTargetsAreSkippedAndReported) {
    auto clip = MustParse(R"({"curves": [
        {"path": "Gone", "property": "scale", "keys": [{"time": 0, "value": [2, 2, 2]}]},
        {"property": "alpha", "keys": [{"time": 0, "value": 0}]},
        {"path": "Here", "property": "scale", "keys": [{"time": 0, "value": [3, 3, 3]}]}]})");
    SceneObject* root = Make("Root");
    SceneObject* here = Make("Here", root, /*active=*/false);  // inactive children are found

    // Filled with one flag per curve, in curve order. The first curve has no child to act on, the
    // second finds the root but no colour on it, and the third succeeds.
    std::vector<bool> missing;
    clip->Sample(root->GetTransform(), 0, &missing);

    EXPECT_EQ(missing, (std::vector<bool>{true, true, false}));
    // A curve whose path leads nowhere must not fall back to the root, which would then be scaled
    // to 2.
    EXPECT_EQ(root->GetTransform().LocalScale(), Vec3::One());
    EXPECT_EQ(here->GetTransform().LocalScale(), Vec3(3, 3, 3));
}

// Load takes no loader, so it depends on the one AnimTest sets up over the fixtures folder.
class AnimationClipLoadTest : public AnimTest {};

TEST_F(AnimationClipLoadTest, LoadsOnceAndNamesTheClipAfterItsPath) {
    auto first = AnimationClip::Load("Animations/Slide");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Slide");
    EXPECT_EQ(first->Wrap(), AnimationWrap::Once);
    EXPECT_FLOAT_EQ(first->Length(), 1.0f);
    // Compares pointers: the second Load hands out the same clip object, not an equal copy.
    EXPECT_EQ(AnimationClip::Load("Animations/Slide"), first);
}

TEST_F(AnimationClipLoadTest, MissingAndFaultyFilesGiveNullAndALine) {
    // Has to exist before the calls, since Load returns only null and the reason goes to the log.
    ScopedLogCapture log;
    EXPECT_EQ(AnimationClip::Load("Animations/Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("Animations/Nowhere")) << log.Text();
    EXPECT_EQ(AnimationClip::Load("Animations/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken.json: 'wrap' must be")) << log.Text();
}

TEST_F(AnimationClipLoadTest, AChangedFileIsReadAgainOnceTheLoaderForgetsIt) {
    engine::testing::TempAssetRoot root;
    Resources scratch({root.Path()});
    // Load now reads from the temporary folder, so the test can rewrite a file without touching
    // the shared fixtures.
    Resources::SetInstance(&scratch);
    root.Write("Animations/Grow.json", R"({"length": 1})");
    auto before = AnimationClip::Load("Animations/Grow");
    ASSERT_NE(before, nullptr);

    root.Write("Animations/Grow.json", R"({"length": 2})");
    EXPECT_EQ(AnimationClip::Load("Animations/Grow"), before);  // the loader still has the text
    // Forgetting the text is what makes the next Load build a new clip. `before` still owns the
    // old one, so a player holding it would not see its length change.
    scratch.ClearCache();
    auto after = AnimationClip::Load("Animations/Grow");
    ASSERT_NE(after, nullptr);
    EXPECT_FLOAT_EQ(after->Length(), 2.0f);
    EXPECT_FLOAT_EQ(before->Length(), 1.0f);  // handed-out clips stay as they were
    Resources::SetInstance(nullptr);          // the fixture's again
}

}  // namespace
}  // namespace engine
