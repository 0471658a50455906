// The sound controller over the headless mixer: stored settings, the delayed music start and its
// fade, effects that a later call cancels, and tank sounds on pooled players.
#include "game/app/SoundController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/HeadlessMixer.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TempAssetRoot.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/app/SoundBase.h"
#include "support/EngineTest.h"

namespace {

using engine::SceneObject;

// Sounds at 800 frames per second heard in frames of 1/8 s, so every step is exact.
constexpr double kEighth = 0.125;
// At this rate one frame of 1/8 s covers exactly 100 sound frames, and 0.125 has no rounding error
// in binary, so the sums of steps stay exact.
constexpr int kRate = 800;
// Has no extension: the fixture adds ".wav" when writing the file, while the controller uses the
// bare path both to load the sound and as its key in tankEffectList.
const std::string kShot = "Sound/Effect/BulletFire/shot";

// Runs the controller against a mixer whose voices can be counted and silent sounds of known
// length. The temporary folder is declared before the resources that take its path, and the
// constructor body writes the files once both exist. Tests call Start, then step time in eighths
// of a second.
class SoundControllerTest : public engine::test::EngineTest {
  protected:
    SoundControllerTest() {
        for (const char* track : {"Intro", "World", "Phase1"}) {
            _root.Write(std::string("Sound/Bgm/") + track + ".wav",
                        engine::test::MakeSilence(kRate, kRate * 30));
        }
        _root.Write("Sound/Effect/UI/ButtonClick.wav", engine::test::MakeSilence(kRate, kRate));
        _root.Write(kShot + ".wav", engine::test::MakeSilence(kRate, kRate / 2));  // 0.5 s
    }
    ~SoundControllerTest() override {
        // Members of this class are destroyed before those of its base, so without the reset the
        // folder would be removed while the engine was still alive.
        engine.reset();  // the game ends while its asset folder is still there
    }

    // A controller laid out as in the intro scene, started once its fields are set.
    SoundController* Start() {
        // Created inactive so that adding the controller does not start it. SetActive at the end
        // starts it, when its sources, lists and template are in place.
        SceneObject* holder = Make("SoundController", nullptr, false);
        auto* bgm = Make("Bgm", holder)->AddComponent<engine::AudioSource>();
        bgm->SetLoop(true);
        auto* effect = Make("Effect", holder)->AddComponent<engine::AudioSource>();
        SceneObject* tanks = Make("TankSounds", holder);
        auto* sound = holder->AddComponent<SoundController>();
        sound->bgm = bgm;
        sound->effect = effect;
        sound->tsTank = tanks;
        sound->tankBase = engine::ObjectTemplate::Load("Templates/TankSound");
        // The enum value picks the position in this list, so the order has to be Intro, World,
        // Phase1. Any later track lies beyond the end.
        sound->SetBgmList({"Sound/Bgm/Intro", "Sound/Bgm/World", "Sound/Bgm/Phase1"});
        sound->SetEffectList({"Sound/Effect/UI/ButtonClick"});
        holder->SetActive(true);
        return sound;
    }
    // The cast cuts off any remainder, so durations should be multiples of 1/8 s: 0.375 gives 3
    // frames, whereas 0.3 would run only 2, or 0.25 s.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kEighth), kEighth); }
    [[nodiscard]] SoundController::Clip Clip(const std::string& path) {
        return _resources.LoadAudioClip(path);
    }
    // Lists every child of the pool's parent, the inactive ones included, so free players count as
    // well as busy ones.
    [[nodiscard]] std::vector<SceneObject*> TankPlayers(const SoundController& sound) const {
        std::vector<SceneObject*> players;
        const engine::Transform& parent = sound.tsTank->GetTransform();
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            players.push_back(&parent.GetChild(i)->GetObject());
        }
        return players;
    }
    engine::HeadlessMixer& mixer() { return _mixer; }

    engine::PrefsStore& prefs = Give<engine::PrefsStore>();

  private:
    // Registered under the Mixer interface that the engine looks up, but held as the headless type
    // so that the tests can count voices.
    engine::HeadlessMixer& _mixer = Give<engine::Mixer, engine::HeadlessMixer>();
    engine::testing::TempAssetRoot _root;
    // The shipped assets are needed beside the temporary folder because the tank sound template is
    // not among the files written there.
    engine::Resources& _resources = Give<engine::Resources>(
        std::vector<std::filesystem::path>{_root.Path(), MB_SOURCE_ASSETS_DIR});
};

TEST_F(SoundControllerTest, AFreshStartStoresTheDefaultsAndAStoredOneAppliesToThePlayers) {
    SoundController* fresh = Start();
    // The fallback of -1 tells a missing key from a stored 0, which matters most for the two
    // mutes.
    EXPECT_EQ(prefs.GetFloat("BMG_Volume", -1), 1.0f);
    EXPECT_EQ(prefs.GetInt("BGM_Mute", -1), 0);
    EXPECT_EQ(prefs.GetFloat("Effect_Volume", -1), 1.0f);
    EXPECT_EQ(prefs.GetInt("Effect_Mute", -1), 0);
    EXPECT_FALSE(fresh->bgm->Mute());

    SceneObject::Destroy(&fresh->GetObject());
    Frames(1);
    prefs.SetFloat("BMG_Volume", 0.25f);
    prefs.SetInt("BGM_Mute", 1);
    // Effect_Mute is left alone, so the 0 stored by the first start still applies to the second.
    prefs.SetFloat("Effect_Volume", 0.5f);
    SoundController* stored = Start();
    EXPECT_FLOAT_EQ(stored->bgmVolume, 0.25f);
    EXPECT_FLOAT_EQ(stored->bgm->Volume(), 0.25f);
    EXPECT_TRUE(stored->bgmMute);
    EXPECT_TRUE(stored->bgm->Mute());
    EXPECT_FLOAT_EQ(stored->effect->Volume(), 0.5f);
    EXPECT_FALSE(stored->effect->Mute());
}

TEST_F(SoundControllerTest, VolumesApplyAtOnceButAreStoredOnlyBySavingWhileMutesAreStoredAtOnce) {
    SoundController* sound = Start();
    // The first argument chooses the player: true for music, false for effects. MuteChange below
    // follows the same rule.
    sound->VolumeChange(true, 0.3f);
    sound->VolumeChange(false, 0.6f);
    EXPECT_FLOAT_EQ(sound->bgm->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(sound->effect->Volume(), 0.6f);
    EXPECT_EQ(prefs.GetFloat("BMG_Volume"), 1.0f);

    sound->MuteChange(false, true);
    EXPECT_TRUE(sound->effect->Mute());
    EXPECT_TRUE(sound->effectMute);
    EXPECT_EQ(prefs.GetInt("Effect_Mute"), 1);
    EXPECT_FALSE(sound->bgm->Mute());

    sound->VolumeSave();
    EXPECT_EQ(prefs.GetFloat("BMG_Volume"), 0.3f);
    EXPECT_EQ(prefs.GetFloat("Effect_Volume"), 0.6f);
}

TEST_F(SoundControllerTest, TwoCallsWithinTheDelayStartOnlyTheSecondTrackADelayAfterIt) {
    SoundController* sound = Start();
    sound->PlayBgmSound(E_BgmSoundList::World, 0.5f);
    Seconds(0.25);
    sound->PlayBgmSound(E_BgmSoundList::Phase1, 0.5f);
    // The first track was due at 0.5 s and the second at 0.25 + 0.5 = 0.75 s. It is now 0.625 s,
    // so silence proves that the first was cancelled, and one more frame brings the second.
    Seconds(0.375);
    EXPECT_FALSE(sound->bgm->IsPlaying()) << "0.375 s after the second call";
    EXPECT_EQ(mixer().VoiceCount(), 0u);
    Seconds(0.125);
    EXPECT_TRUE(sound->bgm->IsPlaying());
    EXPECT_EQ(sound->bgm->GetClip(), Clip("Sound/Bgm/Phase1"));
    EXPECT_TRUE(sound->bgm->Loop());
    Seconds(1);
    EXPECT_EQ(mixer().VoiceCount(), 1u) << "the first track never started";
}

TEST_F(SoundControllerTest, TheFadeInRisesOverFiveSecondsToTheSquareOfTheVolumeThenStepsUp) {
    struct Case {
        float volume;
        float atHalf;  // 2.5 s into the fade
    };
    // The fade heads for the volume squared, so halfway is volume * volume / 2: 0.5 for a volume
    // of 1, and 0.25 / 2 = 0.125 for a volume of 0.5.
    for (const Case c : {Case{1.0f, 0.5f}, Case{0.5f, 0.125f}}) {
        SoundController* sound = Start();
        sound->VolumeChange(true, c.volume);
        sound->PlayBgmSound(E_BgmSoundList::World, 0);
        Frames(1, kEighth);  // a wait of 0 s still ends on the next frame
        EXPECT_TRUE(sound->bgm->IsPlaying());
        EXPECT_LT(sound->bgm->Volume(), 0.03f) << c.volume;
        Seconds(2.375);
        EXPECT_NEAR(sound->bgm->Volume(), c.atHalf, 0.01f) << c.volume;
        Seconds(2.375);
        // Near the end of the fade a volume of 0.5 has reached only about 0.25. The last step then
        // jumps to the 0.5 that was set.
        EXPECT_NEAR(sound->bgm->Volume(), c.volume * c.volume, 0.03f) << c.volume;
        EXPECT_TRUE(sound->_coBGM.IsRunning());
        Seconds(0.375);  // the sum of the steps may end just short of 1: one more step
        EXPECT_FLOAT_EQ(sound->bgm->Volume(), c.volume) << c.volume;
        EXPECT_FALSE(sound->_coBGM.IsRunning());
        SceneObject::Destroy(&sound->GetObject());
        Frames(1);
    }
}

TEST_F(SoundControllerTest, ACallDuringTheFadeLeavesTheTrackPlayingAtFullVolume) {
    SoundController* sound = Start();
    sound->PlayBgmSound(E_BgmSoundList::World, 0);
    Seconds(1);
    // One second into the five the volume is only about 0.2. Stopping the fade must therefore set
    // the full volume, or the track would stay that quiet. None starts nothing in its place.
    sound->PlayBgmSound(E_BgmSoundList::None, 0.5f);
    EXPECT_FLOAT_EQ(sound->bgm->Volume(), 1.0f);
    Seconds(2);
    EXPECT_TRUE(sound->bgm->IsPlaying());
    EXPECT_EQ(sound->bgm->GetClip(), Clip("Sound/Bgm/World"));
    EXPECT_FLOAT_EQ(sound->bgm->Volume(), 1.0f);
}

TEST_F(SoundControllerTest, TracksBeyondTheListAndMissingSoundsPlayNothing) {
    SoundController* sound = Start();
    sound->PlayBgmSound(E_BgmSoundList::Phase3, 0);  // the list holds three tracks
    EXPECT_FALSE(sound->_coBGM.IsRunning());
    sound->SetBgmList({"Sound/Bgm/Missing"});
    // This key is within the list, so it gets past the check that stopped Phase3. Here it is the
    // sound itself that cannot be loaded.
    sound->PlayBgmSound(E_BgmSoundList::Intro, 0);
    Seconds(1);
    EXPECT_FALSE(sound->bgm->IsPlaying());
    EXPECT_EQ(mixer().VoiceCount(), 0u);
}

TEST_F(SoundControllerTest, AnEffectKeyBeyondTheListPlaysNothingButDropsTheWaitingEffect) {
    SoundController* sound = Start();
    sound->PlayEffectSound(E_EffectSoundList::ButtonClick, 0.5f);
    Seconds(0.25);
    // The click was due at 0.5 s and this call comes at 0.25 s. It cancels the wait even though
    // its own key has no sound, and the second that follows would have revealed the click.
    sound->PlayEffectSound(E_EffectSoundList::StageFail, 0);
    Seconds(1);
    EXPECT_EQ(mixer().VoiceCount(), 0u);

    sound->PlayEffectSound(E_EffectSoundList::ButtonClick, 0.5f);
    Seconds(0.375);
    EXPECT_FALSE(sound->effect->IsPlaying());
    Seconds(0.125);
    EXPECT_TRUE(sound->effect->IsPlaying());
    sound->PlayEffectSound(Clip("Sound/Effect/UI/ButtonClick"), 0);
    Frames(1, kEighth);
    // The first click lasts 1 s and began one frame earlier, so it is still sounding. Both voices
    // come from the same effect source.
    EXPECT_EQ(mixer().VoiceCount(), 2u) << "effects overlap";
}

TEST_F(SoundControllerTest, TankSoundsPlayOnPooledPlayersThatGoBackWhenDone) {
    SoundController* sound = Start();
    sound->PlayTankSound(kShot, 0);
    // No frame runs between the two calls, so the first player is still busy and cannot be reused.
    sound->PlayTankSound(kShot, 0);
    std::vector<SceneObject*> players = TankPlayers(*sound);
    ASSERT_EQ(players.size(), 2u) << "overlapping sounds need two players";
    EXPECT_TRUE(players[0]->GetComponent<SoundBase>()->audiosource->IsPlaying());
    EXPECT_EQ(mixer().VoiceCount(), 2u);
    EXPECT_TRUE(sound->tankEffectList.contains(kShot));

    // One frame longer than the 0.5 s shot, so both players have finished and gone back to the
    // pool.
    Seconds(0.625);
    EXPECT_FALSE(players[0]->ActiveSelf());
    EXPECT_FALSE(players[1]->ActiveSelf());
    sound->PlayTankSound(kShot, 0);
    EXPECT_EQ(TankPlayers(*sound).size(), 2u) << "a free player is reused";
    EXPECT_TRUE(players[0]->ActiveSelf());
}

TEST_F(SoundControllerTest, MutingEffectsSilencesNewTankSoundsButNotThosePlaying) {
    SoundController* sound = Start();
    sound->PlayTankSound(kShot, 0);
    SceneObject* playing = TankPlayers(*sound).front();
    sound->MuteChange(false, true);
    // The mute is applied when a sound starts, so players already in use keep the state they began
    // with.
    EXPECT_FALSE(playing->GetComponent<SoundBase>()->audiosource->Mute());

    // A muted sound still takes a player, and a new one because the first is busy, but it adds no
    // voice. New players join at the end, which is why back() finds it.
    sound->PlayTankSound(kShot, 0);
    SceneObject* silent = TankPlayers(*sound).back();
    ASSERT_NE(silent, playing);
    EXPECT_FALSE(silent->GetComponent<SoundBase>()->audiosource->IsPlaying());
    EXPECT_EQ(mixer().VoiceCount(), 1u);
    Frames(1, kEighth);
    EXPECT_FALSE(silent->ActiveSelf()) << "back in the pool on the next frame";
    EXPECT_TRUE(playing->ActiveSelf());

    sound->MuteChange(false, false);
    // With the frame above this makes 0.625 s, longer than the shot, so the first player is free
    // again before the next call.
    Seconds(0.5);
    sound->PlayTankSound(kShot, 0);
    EXPECT_FALSE(TankPlayers(*sound).front()->GetComponent<SoundBase>()->audiosource->Mute());
}

TEST_F(SoundControllerTest, AMissingTankSoundIsLoggedOnceAndMakesNoPlayer) {
    SoundController* sound = Start();
    engine::ScopedLogCapture log;
    sound->PlayTankSound("Sound/Effect/BulletFire/none such", 0);
    // The same path again adds no second log line, so a sound that is played often but missing
    // does not flood the log.
    sound->PlayTankSound("Sound/Effect/BulletFire/none such", 0);
    EXPECT_TRUE(TankPlayers(*sound).empty());
    EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
}

}  // namespace
