// Summing voices for the sound device: rates, channels, volumes, ends and loops; opening a
// device through SDL's silent driver and failing over when there is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/DeviceMixer.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/audio/VoiceMix.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::shared_ptr<const PcmBuffer> Constant(int rate, int channels, int frames,
                                          std::vector<std::int16_t> frameValues) {
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->sampleRate = rate;
    pcm->channels = channels;
    for (int i = 0; i < frames; ++i) {
        pcm->samples.insert(pcm->samples.end(), frameValues.begin(), frameValues.end());
    }
    return pcm;
}

std::vector<float> Mix(VoiceMix& mix, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames * mix.Channels()), 99.0f);
    mix.Mix(out.data(), frames);
    return out;
}

TEST(VoiceMixTest, MonoFeedsBothChannelsAtItsVolume) {
    VoiceMix mix(48000, 2);
    mix.Start(1, Constant(48000, 1, 100, {16384}), 0.5f, false);
    const auto out = Mix(mix, 10);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
}

TEST(VoiceMixTest, StereoKeepsLeftAndRightAndVoicesAddUpToTheCeilingAtMost) {
    VoiceMix mix(48000, 2);
    mix.Start(1, Constant(48000, 2, 100, {16384, -16384}), 1.0f, false);
    EXPECT_EQ(Mix(mix, 1), (std::vector<float>{0.5f, -0.5f}));
    mix.Start(2, Constant(48000, 2, 100, {32767, -32767}), 1.0f, false);
    const auto out = Mix(mix, 1);
    EXPECT_NEAR(out[0], VoiceMix::kCeiling, 1e-6f) << "limited, not clamped at full scale";
    EXPECT_NEAR(out[1], -VoiceMix::kCeiling, 1e-6f);
}

// A shot: a 600 Hz tone of `peak` (of full scale) fading out over 0.3 s at 48 kHz, mono.
std::shared_ptr<const PcmBuffer> Shot(float peak) {
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->sampleRate = 48000;
    pcm->channels = 1;
    for (int i = 0; i < 14400; ++i) {
        const double t = i / 48000.0;
        const double value = peak * std::exp(-t * 12) * std::sin(2 * std::numbers::pi * 600 * t);
        pcm->samples.push_back(static_cast<std::int16_t>(std::lround(value * 32767)));
    }
    return pcm;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

TEST(VoiceMixTest, ABusyMixOfManyOverlappingShotsPeaksBelowFullScale) {
    VoiceMix mix(48000, 2);
    const auto shot = Shot(0.8f);
    // Two seconds of a busy battle: a new shot every 25 ms at full volume, a dozen sounding at
    // any time, whose plain sum reaches several times full scale.
    std::vector<float> out;
    for (int burst = 0; burst < 80; ++burst) {
        mix.Start(static_cast<std::uint64_t>(100 + burst), shot, 1.0f, false);
        const auto part = Mix(mix, 1200);
        out.insert(out.end(), part.begin(), part.end());
    }
    EXPECT_GT(mix.Count(), 10u) << "the shots overlap";
    EXPECT_LE(Peak(out), VoiceMix::kCeiling);
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](float s) { return std::fabs(s) >= 0.99f; }),
              0)
        << "samples at full scale";
    EXPECT_GT(Peak(out), 0.8f) << "the busy mix still sounds loud";
}

TEST(VoiceMixTest, OneShotKeepsItsLoudnessAloneAndSoonAfterABusyMoment) {
    const auto shot = Shot(0.8f);
    VoiceMix alone(48000, 1);
    alone.Start(1, shot, 1.0f, false);
    const auto clean = Mix(alone, 14400);
    for (std::size_t i = 0; i < clean.size(); i += 97) {
        ASSERT_FLOAT_EQ(clean[i], shot->samples[i] / 32768.0f) << "sample " << i << " changed";
    }

    VoiceMix mix(48000, 1);
    for (int i = 0; i < 20; ++i) {
        mix.Start(static_cast<std::uint64_t>(i), shot, 1.0f, false);
    }
    Mix(mix, 480);  // twenty at once: the limiter holds the peak down
    EXPECT_LT(mix.LimiterGain(), 0.5f);
    Mix(mix, 14400 - 480 + 24000);  // their tails, then half a second of silence
    mix.Start(99, shot, 1.0f, false);
    EXPECT_NEAR(Peak(Mix(mix, 14400)), Peak(clean), 0.01f) << "the gain came back";
}

TEST(VoiceMixTest, AVoiceEndsAfterItsLengthAtTheOutputRate) {
    VoiceMix mix(48000, 2);
    // Half a second at 24 kHz is 24,000 output frames at 48 kHz.
    mix.Start(7, Constant(24000, 1, 12000, {1000}), 1.0f, false);
    Mix(mix, 23990);
    EXPECT_TRUE(mix.IsPlaying(7));
    EXPECT_EQ(mix.Position(7), 11995);
    const auto tail = Mix(mix, 20);
    EXPECT_FALSE(mix.IsPlaying(7));
    EXPECT_EQ(mix.Position(7), -1);
    EXPECT_FLOAT_EQ(tail.back(), 0.0f) << "silence after the end";
}

TEST(VoiceMixTest, ALoopWrapsAndStopsWhenTold) {
    VoiceMix mix(1000, 1);
    mix.Start(3, Constant(1000, 1, 100, {1000}), 1.0f, true);
    Mix(mix, 250);
    EXPECT_TRUE(mix.IsPlaying(3));
    EXPECT_EQ(mix.Position(3), 50);
    mix.SetLoop(3, false);
    Mix(mix, 60);
    EXPECT_FALSE(mix.IsPlaying(3));
}

TEST(VoiceMixTest, StopAndVolumeChangesApplyFromTheNextSample) {
    VoiceMix mix(1000, 1);
    mix.Start(4, Constant(1000, 1, 100, {32767}), 1.0f, false);
    mix.SetVolume(4, 0.25f);
    EXPECT_NEAR(Mix(mix, 1)[0], 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(mix.Volume(4), 0.25f);
    mix.Stop(4);
    EXPECT_FLOAT_EQ(Mix(mix, 1)[0], 0.0f);
    EXPECT_EQ(mix.Count(), 0u);
}

TEST(DeviceMixerTest, SilentDriverPlaysVoices) {
    auto mixer = DeviceMixer::Open("dummy");
    ASSERT_NE(mixer, nullptr);
    const VoiceId voice = mixer->StartVoice(Constant(48000, 1, 48000 * 5, {100}), 1.0f, false);
    EXPECT_NE(voice, 0u);
    EXPECT_TRUE(mixer->IsVoicePlaying(voice));
    mixer->StopVoice(voice);
    EXPECT_FALSE(mixer->IsVoicePlaying(voice));
}

TEST(VoiceMixTest, AVoiceTakenOverGoesOnFromWhereItWas) {
    VoiceMix mix(48000, 1);
    auto pcm = Constant(48000, 1, 100, {1000});
    mix.Start(3, pcm, 1.0f, false, 90);
    EXPECT_EQ(mix.Position(3), 90);
    Mix(mix, 10);
    EXPECT_FALSE(mix.IsPlaying(3)) << "ten frames were left";
    mix.Start(4, pcm, 1.0f, false, 100);
    EXPECT_FALSE(mix.IsPlaying(4)) << "a voice already at its end does not start";
    auto lengthOnly = std::make_shared<PcmBuffer>();
    lengthOnly->sampleRate = 48000;
    lengthOnly->channels = 1;
    lengthOnly->lengthOnlyFrames = 100;
    mix.Start(5, lengthOnly, 1.0f, false);
    EXPECT_FALSE(mix.IsPlaying(5)) << "a sound without samples has nothing to mix";
}

// The windowed game plays its first frames on the headless mixer while the device opens.
TEST(DeviceMixerTest, TheDeviceTakesOverTheHeadlessMixersVoices) {
    HeadlessMixer headless;
    const VoiceId music = headless.StartVoice(Constant(48000, 1, 48000 * 5, {100}), 0.5f, true);
    const VoiceId shot = headless.StartVoice(Constant(48000, 1, 48000, {100}), 1.0f, false);
    headless.Advance(0.25);
    // The dummy driver stands in for a device; the default one may not exist here.
    auto device = DeviceMixer::Open("dummy");
    ASSERT_NE(device, nullptr);
    device->Adopt(headless.TakeVoices());
    EXPECT_EQ(headless.VoiceCount(), 0u);
    EXPECT_TRUE(device->IsVoicePlaying(music));
    EXPECT_TRUE(device->IsVoicePlaying(shot));
    EXPECT_FLOAT_EQ(device->VoiceVolume(music), 0.5f);
    EXPECT_GE(device->VoicePosition(shot), 12000) << "a quarter of a second in";
}

// What the windowed game does once its device has opened: the music and shots its first frames
// started stay playing, and the ids their players hold still reach them.
TEST(DeviceMixerTest, SoundsStartedBeforeTheDeviceOpenedStayUnderTheirCallersControl) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "an advert paused the sound" : "playing");
        HeadlessMixer headless;
        Mixer::SetInstance(&headless);
        const VoiceId music =
            Mixer::Instance().StartVoice(Constant(48000, 2, 48000, {100, 100}), 0.8f, true);
        const VoiceId shot =
            Mixer::Instance().StartVoice(Constant(48000, 1, 48000, {100}), 1, false);
        const VoiceId click =
            Mixer::Instance().StartVoice(Constant(48000, 1, 480, {100}), 1, false);
        headless.Advance(1.5);  // the music loops, the click has ended
        const VoiceId late =
            Mixer::Instance().StartVoice(Constant(48000, 1, 4800, {100}), 1, false);
        headless.SetPaused(paused);

        auto device = DeviceMixer::Open("dummy");
        ASSERT_NE(device, nullptr);
        device->TakeOver(&headless);
        EXPECT_EQ(Mixer::Installed(), device.get());
        EXPECT_EQ(device->Paused(), paused);
        EXPECT_EQ(headless.VoiceCount(), 0u) << "nothing plays twice";
        EXPECT_TRUE(device->IsVoicePlaying(music));
        // Half a second into its second pass (the device may have played a little since).
        EXPECT_GE(device->VoicePosition(music), 24000);
        EXPECT_LT(device->VoicePosition(music), 36000);
        EXPECT_FALSE(device->IsVoicePlaying(click)) << "an ended sound does not start again";
        EXPECT_TRUE(device->IsVoicePlaying(late));
        EXPECT_LT(device->VoicePosition(late), 24000) << "from its start";

        // The players' ids still work, through whatever mixer is installed.
        Mixer::Instance().SetVoiceVolume(music, 0.25f);
        EXPECT_FLOAT_EQ(device->VoiceVolume(music), 0.25f);
        Mixer::Instance().SetVoiceLoop(music, false);
        Mixer::Instance().StopVoice(shot);
        EXPECT_FALSE(device->IsVoicePlaying(shot));
        const VoiceId next = Mixer::Instance().StartVoice(Constant(48000, 1, 480, {1}), 1, false);
        EXPECT_NE(next, music);
        EXPECT_NE(next, late);
        Mixer::SetInstance(nullptr);
    }
}

TEST(DeviceMixerTest, ADeviceTakingOverNoMixerStartsEmptyAndPlaying) {
    auto device = DeviceMixer::Open("dummy");
    ASSERT_NE(device, nullptr);
    device->TakeOver(nullptr);
    EXPECT_EQ(Mixer::Installed(), device.get());
    EXPECT_FALSE(device->Paused());
    EXPECT_EQ(device->VoiceCount(), 0u);
    Mixer::SetInstance(nullptr);
}

TEST(DeviceMixerTest, NoDeviceMeansNoMixerAndNoError) {
    ScopedLogCapture log;
    EXPECT_EQ(DeviceMixer::Open("no-such-driver"), nullptr);
    EXPECT_TRUE(log.Contains("no sound")) << log.Text();
}

}  // namespace
}  // namespace engine
