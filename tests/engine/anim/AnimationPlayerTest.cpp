// Animation players: clips by name and their lengths, once against loop, the default clip and
// play-automatically, switching objects off and on, scaled time, and players from files.
#include "engine/anim/AnimationPlayer.h"

#include <gtest/gtest.h>

#include <string>

#include "AnimTestSupport.h"
#include "engine/core/Time.h"
#include "engine/scene/ObjectDescription.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {
namespace {

using test::Tint;

// Steps of 1/8 s keep every time exact in binary, so poses can be compared exactly.
constexpr double kEighth = 0.125;

// Sets up players with the three fixture clips. The tests rely on Slide lasting 1 s and playing
// once, Pulse lasting 0.5 s and looping, and Fade lasting 2 s, so changing those files changes the
// expected poses here.
class AnimationPlayerTest : public test::AnimTest {
  protected:
    // AddClip makes clips available by name but does not choose a default, so Play() without a
    // name fails until SetClip is called. Tests that pass `playAutomatically` create the object
    // switched off, so that the flag is set before the object comes on.
    AnimationPlayer* Player(SceneObject* object, bool playAutomatically = false) {
        auto* player = object->AddComponent<AnimationPlayer>();
        player->SetPlayAutomatically(playAutomatically);
        for (const char* path : {"Animations/Slide", "Animations/Pulse", "Animations/Fade"}) {
            player->AddClip(AnimationClip::Load(path));
        }
        return player;
    }
    static Vec3 PositionOf(SceneObject* object) { return object->GetTransform().LocalPosition(); }
    static Vec3 ScaleOf(SceneObject* object) { return object->GetTransform().LocalScale(); }
};

TEST_F(AnimationPlayerTest, PlaysAClipByNameToItsExactEndAndStops) {
    SceneObject* object = Make("Banner");
    // A start away from the clip's first pose shows that Play itself writes that pose, before a
    // frame has run.
    object->GetTransform().SetLocalPosition({7, 7, 7});
    AnimationPlayer* player = Player(object);

    ASSERT_TRUE(player->Play("Slide"));
    EXPECT_EQ(PositionOf(object), Vec3(0, 0, 0));  // the first pose is there at once
    EXPECT_TRUE(player->IsPlaying("Slide"));
    EXPECT_FALSE(player->IsPlaying("Pulse"));

    // Four eighths are 0.5 s, half of the way from (0, 0, 0) to (10, 20, 0).
    Frames(4, kEighth);
    EXPECT_EQ(PositionOf(object), Vec3(5, 10, 0));
    EXPECT_FLOAT_EQ(player->ClipTime(), 0.5f);
    // Seven eighths make 0.875 s, still short of the end. The eighth step reaches exactly 1 s, and
    // that same step ends playback.
    Frames(3, kEighth);
    EXPECT_TRUE(player->IsPlaying());
    Frames(1, kEighth);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(PositionOf(object), Vec3(10, 20, 0));

    // A frame step that overshoots the end still lands on the last pose.
    ASSERT_TRUE(player->Play("Slide"));
    // Three steps make 0.9 s, so the clip still runs. The fourth would reach 1.2 s and is held at
    // the 1 s pose.
    Frames(1, 0.3);
    Frames(1, 0.3);
    Frames(1, 0.3);
    EXPECT_TRUE(player->IsPlaying());
    Frames(1, 0.3);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(PositionOf(object), Vec3(10, 20, 0));
}

TEST_F(AnimationPlayerTest, ReadsClipLengthsByName) {
    AnimationPlayer* player = Player(Make("Banner"));
    EXPECT_FLOAT_EQ(player->ClipLength("Slide"), 1.0f);
    EXPECT_FLOAT_EQ(player->ClipLength("Pulse"), 0.5f);
    EXPECT_FLOAT_EQ(player->ClipLength("Fade"), 2.0f);

    ScopedLogCapture log;
    // An unknown name gives a length of 0 and a refused Play, not an exception. The log has to
    // name both the object and the clip so the faulty call can be found.
    EXPECT_FLOAT_EQ(player->ClipLength("bgCross"), 0.0f);
    EXPECT_FALSE(player->Play("bgCross"));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(log.Contains("Banner")) << log.Text();
    EXPECT_TRUE(log.Contains("no clip named 'bgCross'")) << log.Text();
}

TEST_F(AnimationPlayerTest, ALoopWrapsAndPlaysUntilStopped) {
    SceneObject* object = Make("Heart");
    AnimationPlayer* player = Player(object);
    ASSERT_TRUE(player->Play("Pulse"));

    Frames(1, kEighth);
    EXPECT_EQ(ScaleOf(object), Vec3(1.5f, 1.5f, 1));
    Frames(4, kEighth);  // 0.625 s: one pass and an eighth
    EXPECT_EQ(ScaleOf(object), Vec3(1.5f, 1.5f, 1));
    EXPECT_FLOAT_EQ(player->ClipTime(), 0.125f);
    // 45 steps in all make 5.625 s, eleven passes and an eighth of a second; a clip that plays
    // once would have ended long before.
    Frames(40, kEighth);
    EXPECT_TRUE(player->IsPlaying("Pulse"));

    Frames(1, kEighth);  // 5.75 s: a quarter into a pass, the peak
    // Stop leaves the current pose in place and does not return to the first one. Had the loop
    // gone on, three more steps would reach 6.125 s, which is 0.125 s into a pass and a scale of
    // 1.5 instead of 2.
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    Frames(3, kEighth);
    EXPECT_EQ(ScaleOf(object), Vec3(2, 2, 1));  // the pose stays where it stopped
}

TEST_F(AnimationPlayerTest, PlayingAgainStartsFromTheBeginning) {
    SceneObject* object = Make("Banner");
    AnimationPlayer* player = Player(object);
    ASSERT_TRUE(player->Play("Slide"));
    // Leaves the clip at 0.75 s. If the second Play kept that time, the two frames after it would
    // end the clip at (10, 20, 0) instead of giving the quarter-way pose (2.5, 5, 0).
    Frames(6, kEighth);
    ASSERT_TRUE(player->Play("Slide"));
    EXPECT_EQ(PositionOf(object), Vec3(0, 0, 0));
    Frames(2, kEighth);
    EXPECT_EQ(PositionOf(object), Vec3(2.5f, 5, 0));

    // Another clip replaces the one playing.
    ASSERT_TRUE(player->Play("Pulse"));
    EXPECT_TRUE(player->IsPlaying("Pulse"));
    // In these 2.5 s Slide would have run to its end. The unchanged position shows that the
    // replaced clip is no longer sampled and that Pulse leaves the position alone.
    Frames(20, kEighth);
    EXPECT_EQ(PositionOf(object), Vec3(2.5f, 5, 0));
}

TEST_F(AnimationPlayerTest, PlayWithoutANameUsesTheDefaultClip) {
    SceneObject* object = Make("Buttons");
    AnimationPlayer* player = Player(object);
    {
        ScopedLogCapture log;
        // The player already has three clips, but none is picked as a fallback: without a default,
        // Play refuses and the length reads 0.
        EXPECT_FALSE(player->Play());
        EXPECT_FLOAT_EQ(player->ClipLength(), 0.0f);
        EXPECT_TRUE(log.Contains("no default clip")) << log.Text();
    }
    ASSERT_TRUE(player->SetClip("Pulse"));
    // Without a name the length is that of the default clip, whether or not it plays; nothing is
    // playing yet here.
    EXPECT_FLOAT_EQ(player->ClipLength(), 0.5f);
    ASSERT_TRUE(player->Play());
    EXPECT_TRUE(player->IsPlaying("Pulse"));

    ASSERT_TRUE(player->SetClip("Slide"));
    EXPECT_TRUE(player->IsPlaying("Pulse"));  // choosing the clip does not play it
    ASSERT_TRUE(player->Play());
    EXPECT_TRUE(player->IsPlaying("Slide"));
    EXPECT_FLOAT_EQ(player->ClipLength(), 1.0f);
}

TEST_F(AnimationPlayerTest, TheDefaultClipPlaysOnEverySwitchingOn) {
    // Off from the start, so the flag and the default clip are both in place before the first
    // switching on.
    SceneObject* object = Make("Background", nullptr, /*active=*/false);
    AnimationPlayer* player = Player(object, /*playAutomatically=*/true);
    player->SetClip(AnimationClip::Load("Animations/Slide"));
    Frames(2, kEighth);
    EXPECT_FALSE(player->IsPlaying());

    object->SetActive(true);
    // Holds before a frame has run, because switching on starts the clip directly and does not
    // wait for the next step.
    EXPECT_TRUE(player->IsPlaying("Slide"));
    Frames(4, kEighth);
    EXPECT_EQ(PositionOf(object), Vec3(5, 10, 0));

    // Switching off ends playback but keeps the pose: the two frames that follow leave the object
    // halfway.
    object->SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
    Frames(2, kEighth);
    EXPECT_EQ(PositionOf(object), Vec3(5, 10, 0));

    object->SetActive(true);
    // Coming on again begins a new run instead of resuming at 0.5 s, so the first pose is back at
    // once and one eighth later the object is at (1.25, 2.5, 0).
    EXPECT_EQ(PositionOf(object), Vec3(0, 0, 0));
    Frames(1, kEighth);
    EXPECT_EQ(PositionOf(object), Vec3(1.25f, 2.5f, 0));

    // Without the flag the player waits to be told.
    object->SetActive(false);
    player->SetPlayAutomatically(false);
    object->SetActive(true);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AnimationPlayerTest, PlayOnAnObjectThatIsOffStartsWhenItComesOn) {
    SceneObject* object = Make("DamageText", nullptr, /*active=*/false);
    AnimationPlayer* player = Player(object, /*playAutomatically=*/true);
    player->SetClip(AnimationClip::Load("Animations/Pulse"));

    // Play succeeds although the object is off: the request is kept until the object comes on,
    // even with another default clip and the automatic flag set.
    ASSERT_TRUE(player->Play("Slide"));
    Frames(3, kEighth);  // nothing moves while the object is off
    EXPECT_EQ(PositionOf(object), Vec3(0, 0, 0));

    object->SetActive(true);  // the asked-for clip wins over the default one
    EXPECT_TRUE(player->IsPlaying("Slide"));
    // Eight eighths are the full second of Slide, so the kept request plays to its end like an
    // ordinary one.
    Frames(8, kEighth);
    EXPECT_EQ(PositionOf(object), Vec3(10, 20, 0));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AnimationPlayerTest, ChildCurvesDriveColourRotationAndTheActiveFlag) {
    // Names and nesting have to match the curve paths in the clip, "Body" and "Body/Image", which
    // are followed from the player's own object.
    SceneObject* object = Make("Ghost");
    SceneObject* body = Make("Body", object);
    SceneObject* image = Make("Image", body);
    Tint* tint = image->AddComponent<Tint>();
    AnimationPlayer* player = Player(object);

    ASSERT_TRUE(player->Play("Fade"));
    // One second is half of Fade: alpha has gone from 1 to 0.5 and the body has turned 45 of its
    // 90 degrees. Red stays at 1 because only alpha has a curve.
    Frames(8, kEighth);
    EXPECT_FLOAT_EQ(tint->color.a, 0.5f);
    EXPECT_FLOAT_EQ(tint->color.r, 1.0f);
    EXPECT_EQ(body->GetTransform().LocalEulerAngles(), Vec3(0, 0, 45));
    EXPECT_TRUE(image->ActiveSelf());

    // At 1.5 s the active curve has switched the image off, while the alpha curve runs on to 2 s.
    Frames(4, kEighth);
    EXPECT_FALSE(image->ActiveSelf());
    Frames(4, kEighth);
    EXPECT_FLOAT_EQ(tint->color.a, 0.0f);  // an inactive child is still animated
    EXPECT_FALSE(player->IsPlaying());

    // Playing again brings the child back on at once.
    ASSERT_TRUE(player->Play("Fade"));
    EXPECT_TRUE(image->ActiveSelf());
    EXPECT_FLOAT_EQ(tint->color.a, 1.0f);
}

TEST_F(AnimationPlayerTest, TheFirstPoseMaySwitchChildrenWhileTheObjectComesOn) {
    SceneObject* object = Make("Ghost", nullptr, /*active=*/false);
    SceneObject* body = Make("Body", object);
    // Off in its own right, so switching the parent on is not enough; only the clip's active curve
    // can bring it on.
    SceneObject* image = Make("Image", body, /*active=*/false);
    Record(image, "image");
    AnimationPlayer* player = Player(object, /*playAutomatically=*/true);
    ASSERT_TRUE(player->SetClip("Fade"));

    object->SetActive(true);  // the clip's first pose switches "Image" on
    EXPECT_TRUE(image->ActiveInHierarchy());
    // The clip switches the image on while its parent is still being switched on. Exactly one
    // Awake and one OnEnable show that the two do not both wake the child.
    EXPECT_EQ(journal, (std::vector<std::string>{"image.Awake", "image.OnEnable"}));
    // Twelve eighths reach 1.5 s, where the active curve turns off.
    Frames(12, kEighth);
    EXPECT_FALSE(image->ActiveInHierarchy());
    EXPECT_EQ(journal.back(), "image.OnDisable");
}

TEST_F(AnimationPlayerTest, AMissingChildIsReportedOncePerCurveNotEveryFrame) {
    SceneObject* object = Make("Ghost");
    Make("Body", object);  // no "Image" under it
    AnimationPlayer* player = Player(object);
    ScopedLogCapture log;
    ASSERT_TRUE(player->Play("Fade"));
    Frames(10, kEighth);
    // Playing the clip again must not make the player forget what it has reported, or the count
    // below would double.
    ASSERT_TRUE(player->Play("Fade"));
    Frames(16, kEighth);

    int lines = 0;
    // Counts only the lines about the missing path, so other log output does not disturb the
    // result.
    for (const auto& line : log.Lines()) {
        lines += line.text.find("no object at 'Body/Image'") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 2) << log.Text();  // the alpha and the active curve
    EXPECT_TRUE(log.Contains("'Ghost': clip 'Fade' curve 0")) << log.Text();
    // The curve for "Body" still runs to its end, 90 degrees after 2 s: curves without a target do
    // not hold up the rest of the clip.
    EXPECT_EQ(object->GetTransform().Find("Body")->LocalEulerAngles(), Vec3(0, 0, 90));
}

TEST_F(AnimationPlayerTest, PlaybackFollowsTheScaledClock) {
    SceneObject* object = Make("Banner");
    AnimationPlayer* player = Player(object);
    ASSERT_TRUE(player->Play("Slide"));
    // With the scale at 0, twenty frames pass without moving the clip from its first pose.
    Time::SetScale(0);
    Frames(20, kEighth);
    EXPECT_EQ(PositionOf(object), Vec3(0, 0, 0));
    Time::SetScale(2);
    // At double speed two frames of 1/8 s count as 0.5 s, the halfway pose; the next two bring the
    // clip to its end at 1 s.
    Frames(2, kEighth);
    EXPECT_EQ(PositionOf(object), Vec3(5, 10, 0));
    Frames(2, kEighth);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AnimationPlayerTest, AClipThatSwitchesItsOwnObjectOffStopsCleanly) {
    std::string error;
    auto vanish = AnimationClip::Parse("Vanish", R"({"wrap": "loop", "curves": [
        {"property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.25, "value": false},
                                        {"time": 1, "value": true}]}]})",
                                       "Vanish.json", error);
    ASSERT_NE(vanish, nullptr) << error;
    SceneObject* object = Make("Blinker");
    AnimationPlayer* player = Player(object);
    // Plays a clip handed over directly; it was never added to the player's named clips.
    ASSERT_TRUE(player->Play(vanish));
    Frames(1, kEighth);
    EXPECT_TRUE(object->ActiveSelf());
    // This step reaches the key at 0.25 s, so the player's own object goes off while the player is
    // applying the pose. Playback must already have ended when the step returns.
    Frames(1, kEighth);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FALSE(player->IsPlaying());
    Frames(10, kEighth);
    EXPECT_FALSE(object->ActiveSelf());  // nothing steps a player that is off
}

TEST_F(AnimationPlayerTest, DestroyingAPlayingObjectEndsItsPlayback) {
    SceneObject* object = Make("Banner");
    AnimationPlayer* player = Player(object);
    ASSERT_TRUE(player->Play("Pulse"));
    // The system belongs to this engine and counts the members of its Clips stage; playing one
    // clip makes that one.
    auto& system = AnimationSystem::Of(*engine);
    EXPECT_EQ(system.MemberCount(AnimationSystem::Stage::Clips), 1u);
    SceneObject::Destroy(object);
    // The count is read only after frames have run, which gives the destruction time to be carried
    // out. A member left behind would keep the count at 1.
    Frames(2, kEighth);
    EXPECT_EQ(system.MemberCount(AnimationSystem::Stage::Clips), 0u);
}

TEST_F(AnimationPlayerTest, FilesSetTheClipsAndTheDefaultClipPlaysOnCreation) {
    auto banner = ObjectTemplate::Parse(R"({"name": "Banner", "components": [
        {"type": "AnimationPlayer", "clip": {"animation": "Animations/Slide"},
         "clips": [{"animation": "Animations/Pulse"}], "playAutomatically": true}]})",
                                        "Banner.json");
    // "clip" names the default and "clips" adds further ones by name. The player starts Slide
    // during creation, so the flag and the clip from the file have to be set before it comes on.
    SceneObject* object = banner->Instantiate();
    auto* player = object->GetComponent<AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlaying("Slide"));
    EXPECT_FLOAT_EQ(player->ClipLength("Pulse"), 0.5f);
    Frames(8, kEighth);
    EXPECT_EQ(PositionOf(object), Vec3(10, 20, 0));
}

// `field` is raw JSON, pasted in as the value of "clip", so a case can use a wrong type as well as
// a wrong path.
struct BadClipFieldCase {
    const char* field;
    const char* fragment;
};

TEST_F(AnimationPlayerTest, FilesNamingABadClipAreRefused) {
    // One path has no file, one leads to a file that does not parse, and the last value is a bare
    // text where an object is expected. For the second, the clip's own parse message must come
    // through.
    const BadClipFieldCase cases[] = {
        {R"({"animation": "Animations/Nowhere"})", "no animation clip at 'Animations/Nowhere'"},
        {R"({"animation": "Animations/Broken"})", "'wrap' must be"},
        {R"("Animations/Slide")", "expected {\"animation\": \"path\"} or null"},
    };
    for (const auto& c : cases) {
        const std::string text =
            std::string(
                R"({"name": "Banner", "components": [{"type": "AnimationPlayer", "clip": )") +
            c.field + "}]}";
        // A bad clip is refused while the template is parsed, by an exception and before an object
        // is made, whereas AnimationClip::Load only returns null. Without ADD_FAILURE a template
        // that was accepted would pass unnoticed.
        try {
            (void)ObjectTemplate::Parse(text, "Banner.json");
            ADD_FAILURE() << "accepted " << c.field;
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace engine
