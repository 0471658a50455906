// Audio players over the headless mixer: a clip ends after its length, loops when looping,
// one-shots overlap, mute and volume reach every voice, and sounds keep real time.
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "WavFile.h"
#include "engine/audio/ScopedMixer.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TempAssetRoot.h"
#include "engine/scene/ObjectTemplate.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// Clips at 800 frames per second heard in frames of 1/8 s: 100 frames a step, all exact.
constexpr double kEighth = 0.125;
// With this rate a one-second clip lasts 8 steps of kEighth and a half-second clip lasts 4, which
// the step counts in the tests build on.
constexpr int kRate = 800;

// Gives the engine a headless mixer and a loader over a temporary folder with two silent clips.
// Time moves only through Frames, so a test knows how far each sound has come without any audio
// device.
class AudioSourceTest : public test::EngineTest {
  protected:
    AudioSourceTest() {
        _root.Write("Sound/long.wav", test::MakeSilence(kRate, kRate));       // 1 s
        _root.Write("Sound/short.wav", test::MakeSilence(kRate, kRate / 2));  // 0.5 s
        longClip = _resources.LoadAudioClip("Sound/long");
        shortClip = _resources.LoadAudioClip("Sound/short");
    }
    // Members of this class are destroyed before those of the base, so without the reset the
    // temporary folder would go first and the engine would end after it.
    ~AudioSourceTest() override {
        engine.reset();  // the game ends while its asset folder is still there
    }

    // Passing null means the long clip, so a test that wants a player without a clip has to clear
    // it afterwards. The object's name "Speaker" is part of the log text one test looks for.
    AudioSource* Source(std::shared_ptr<const AudioClip> clip = nullptr) {
        auto* source = Make("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip != nullptr ? std::move(clip) : longClip);
        return source;
    }
    HeadlessMixer& mixer() { return _mixer; }

    std::shared_ptr<const AudioClip> longClip;
    std::shared_ptr<const AudioClip> shortClip;

  private:
    // The order of these members matters: the loader is built from the folder's path, so the
    // folder must come before it. All three are ready when the constructor body writes the files
    // and loads them.
    HeadlessMixer& _mixer = Give<Mixer, HeadlessMixer>();
    engine::testing::TempAssetRoot _root;
    Resources& _resources = Give<Resources>(std::vector<std::filesystem::path>{_root.Path()});
};

TEST_F(AudioSourceTest, AClipEndsAfterItsLength) {
    AudioSource* source = Source();
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frames(4, kEighth);
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.5f);
    EXPECT_FLOAT_EQ(source->Progress(), 0.5f);
    // Step 7 stands at frame 700 of 800 and still plays; step 8 reaches 800 and ends it. Together
    // they pin the end to one frame.
    Frames(3, kEighth);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1, kEighth);
    EXPECT_FALSE(source->IsPlaying());
    // A finished clip reads as time 0, not as its full length, and its voice is gone from the
    // mixer.
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);
    EXPECT_EQ(mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, ALoopingClipStartsOverUntilLoopingEnds) {
    AudioSource* source = Source();
    source->SetLoop(true);
    source->Play();
    // 12 steps are 1200 frames: one full pass of 800 and 400 into the second, which is 0.5 s.
    Frames(12, kEighth);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.5f);

    source->SetLoop(false);  // this pass is the last
    // The pass goes on from frame 400 to 700. The fourth step reaches 800, where it ends instead
    // of wrapping.
    Frames(3, kEighth);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1, kEighth);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEachOther) {
    AudioSource* source = Source();
    source->Play();
    source->PlayOneShot(shortClip);
    Frames(2, kEighth);
    source->PlayOneShot(shortClip);
    EXPECT_EQ(mixer().VoiceCount(), 3u);

    Frames(2, kEighth);  // 0.5 s: the first one-shot has ended
    EXPECT_EQ(mixer().VoiceCount(), 2u);
    // The voice of the clip is replaced, not added to, so the count stays at 2: the clip and the
    // second one-shot.
    source->Play();  // restarts the clip only
    EXPECT_EQ(mixer().VoiceCount(), 2u);
    // The second one-shot began at step 2 and lasts 4 steps, so it ends at step 6. The clip
    // restarted at step 4 and is now at frame 200, 0.25 s.
    Frames(2, kEighth);  // the second one-shot ends; the restarted clip plays on
    EXPECT_EQ(mixer().VoiceCount(), 1u);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.25f);

    // With the clip over, a one-shot alone keeps the player playing.
    Frames(6, kEighth);
    // Two steps and then six make the 8 the restarted clip needs.
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(shortClip);
    EXPECT_TRUE(source->IsPlaying());
    Frames(4, kEighth);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
    AudioSource* source = Source();
    source->Play();
    source->PlayOneShot(shortClip);
    source->PlayOneShot(longClip);
    // No frame runs between Stop and the checks, so the voices must go within the call.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, MuteAndVolumeReachEveryVoiceAtOnce) {
    AudioSource* source = Source();
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(shortClip, 0.5f);
    ASSERT_EQ(mixer().VoiceCount(), 2u);
    // Reads the volumes in the mixer's own order; the clip was started first, so it comes first in
    // the expected lists.
    const auto volumes = [this] {
        std::vector<float> found;
        for (VoiceId id : mixer().Voices()) {
            found.push_back(mixer().VoiceVolume(id));
        }
        return found;
    };
    // A one-shot's own volume multiplies the player's: 0.5 * 0.5 = 0.25.
    EXPECT_EQ(volumes(), (std::vector<float>{0.5f, 0.25f}));

    source->SetMute(true);
    EXPECT_EQ(volumes(), (std::vector<float>{0, 0}));
    EXPECT_TRUE(source->IsPlaying());  // muted sounds still run their course
    // A volume set while muted is remembered but not heard. After unmuting, the one-shot is at 1 *
    // 0.5, so its own factor outlived both the mute and the change.
    source->SetVolume(1);
    EXPECT_EQ(volumes(), (std::vector<float>{0, 0}));
    source->SetMute(false);
    EXPECT_EQ(volumes(), (std::vector<float>{1, 0.5f}));

    // Sounds started while muted start silent.
    source->Stop();
    source->SetMute(true);
    source->Play();
    source->PlayOneShot(shortClip);
    EXPECT_EQ(volumes(), (std::vector<float>{0, 0}));
    source->SetMute(false);

    // Volume is held to the range 0 to 1.
    source->SetVolume(3);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-1);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
    ScopedLogCapture log;
    // NaN has no place in that range, so it is logged, and the volume still reads 0.
    source->SetVolume(NAN);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
    EXPECT_TRUE(log.Contains("NaN")) << log.Text();
}

TEST_F(AudioSourceTest, SoundsKeepRealTimeWhenTheGameIsPaused) {
    AudioSource* source = Source();
    source->Play();
    Time::SetScale(0);
    // Game time stands still at scale 0, yet 8 steps still end the one-second clip. Tweens differ:
    // they stop with the scale.
    Frames(8, kEighth);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SwitchingOffOrDestroyingThePlayerStopsItsSounds) {
    AudioSource* source = Source();
    source->Play();
    source->PlayOneShot(shortClip);
    // The voices end inside SetActive, before a frame runs, and switching on again does not bring
    // them back.
    source->GetObject().SetActive(false);
    EXPECT_EQ(mixer().VoiceCount(), 0u);
    source->GetObject().SetActive(true);
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    SceneObject::Destroy(&source->GetObject());
    // Destroying is checked only after a frame has run, unlike switching off above.
    Frames(1, kEighth);
    EXPECT_EQ(mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOneButNotTheOneShots) {
    AudioSource* source = Source();
    source->Play();
    source->PlayOneShot(shortClip);
    source->SetClip(longClip);  // the same clip: nothing stops
    EXPECT_EQ(mixer().VoiceCount(), 2u);
    // A different clip ends the old clip's voice at once, but starts nothing by itself. The voice
    // that is left is the one-shot.
    source->SetClip(shortClip);
    EXPECT_EQ(mixer().VoiceCount(), 1u);
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);
    source->Play();
    // Four steps are the length of the short clip, so the end shows that Play took the new clip.
    Frames(4, kEighth);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, NothingToPlayIsSaidAndChangesNothing) {
    AudioSource* source = Source();
    // Needed because Source falls back to the long clip when it is given none.
    source->SetClip(nullptr);
    ScopedLogCapture log;
    source->Play();
    EXPECT_TRUE(log.Contains("'Speaker': Play: no clip")) << log.Text();
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains("PlayOneShot: no clip")) << log.Text();

    // This player has a clip, so only its inactive object can be the reason for the refusal.
    auto* hidden = Make("Hidden", nullptr, /*active=*/false)->AddComponent<AudioSource>();
    hidden->SetClip(longClip);
    hidden->Play();
    EXPECT_TRUE(log.Contains("'Hidden': Play: the player is not active")) << log.Text();
    EXPECT_EQ(mixer().VoiceCount(), 0u);
    EXPECT_FALSE(hidden->IsPlaying());
}

TEST_F(AudioSourceTest, FilesSetThePlayerAndPlayOnAwakeStartsIt) {
    auto speaker = ObjectTemplate::Parse(R"({"name": "Bgm", "components": [
        {"type": "AudioSource", "clip": {"clip": "Sound/short"}, "loop": true, "volume": 0.5,
         "mute": false, "playOnAwake": true}]})",
                                         "Bgm.json");
    SceneObject* object = speaker->Instantiate();
    auto* source = object->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // Compares pointers: the template's path gives the same clip object that the fixture loaded.
    EXPECT_EQ(source->GetClip(), shortClip);
    EXPECT_TRUE(source->IsPlaying());
    // 10 steps are 1000 frames: two passes of 400 and 200 into the third, 0.25 s. It is playing
    // without a call to Play.
    Frames(10, kEighth);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.25f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
}

TEST(HeadlessMixerTest, VoicesEndWrapAndIgnoreUnknownIds) {
    HeadlessMixer mixer;
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->sampleRate = 1000;
    pcm->channels = 2;
    // Samples count both channels, so 2 * 1000 of them are 1000 frames, one second at this rate.
    pcm->samples.assign(2 * 1000, 0);  // 1 s
    const VoiceId once = mixer.StartVoice(pcm, 1, false);
    const VoiceId looped = mixer.StartVoice(pcm, 2, true);
    EXPECT_NE(once, looped);
    EXPECT_FLOAT_EQ(mixer.VoiceVolume(looped), 1.0f);  // clamped

    mixer.Advance(0.75);
    EXPECT_EQ(mixer.VoicePosition(once), 750);
    // Negative and NaN times move nothing, so a voice cannot run backwards or lose its place.
    mixer.Advance(-5);
    mixer.Advance(NAN);
    EXPECT_EQ(mixer.VoicePosition(once), 750);
    // 750 + 500 = 1250 frames. The single voice ends at 1000 and then answers -1, while the looped
    // one wraps to 250.
    mixer.Advance(0.5);
    EXPECT_FALSE(mixer.IsVoicePlaying(once));
    EXPECT_EQ(mixer.VoicePosition(once), -1);
    EXPECT_EQ(mixer.VoicePosition(looped), 250);

    mixer.StopVoice(once);  // finished: nothing happens
    mixer.StopVoice(424242);
    mixer.SetVoiceVolume(424242, 0.5f);
    // Id 0 never names a playing voice, because StartVoice returns it when there is nothing to
    // play.
    EXPECT_FALSE(mixer.IsVoicePlaying(0));
    EXPECT_EQ(mixer.VoiceCount(), 1u);

    ScopedLogCapture log;
    EXPECT_EQ(mixer.StartVoice(nullptr, 1, false), 0u);
    // An empty sound is refused even when looping; with zero frames there would be no length to
    // wrap at.
    EXPECT_EQ(mixer.StartVoice(std::make_shared<PcmBuffer>(), 1, true), 0u);
    EXPECT_TRUE(log.Contains("no sound to play")) << log.Text();
}

TEST(MixerInstanceTest, AScopedMixerIsInstalledAndPutBack) {
    // Whatever was installed before is kept, so the test can check for it and put it back at the
    // end.
    Mixer* before = Mixer::Installed();
    {
        ScopedMixer outer;
        EXPECT_EQ(Mixer::Installed(), &outer.Get());
        {
            ScopedMixer inner;
            EXPECT_EQ(&Mixer::Instance(), &inner.Get());
        }
        // Scopes nest: the end of the inner one brings back the outer mixer, not an empty slot.
        EXPECT_EQ(&Mixer::Instance(), &outer.Get());
    }
    EXPECT_EQ(Mixer::Installed(), before);

    // A mixer destroyed while installed takes itself out rather than dangling.
    ScopedLogCapture log;
    {
        HeadlessMixer shortLived;
        // Installed by hand, so no scope takes it out again and its destructor has to do it.
        Mixer::SetInstance(&shortLived);
    }
    EXPECT_EQ(Mixer::Installed(), nullptr);
    EXPECT_TRUE(log.Contains("destroyed while installed")) << log.Text();
    // The installed mixer is shared by the whole process, so later tests would otherwise find
    // none.
    Mixer::SetInstance(before);
}

}  // namespace
}  // namespace engine
