// Sound recipes. Each is a few layers: a pitched body (sine or filtered saw swept down), a
// noise layer shaped by a filter sweep for air and crunch, and sometimes a metallic or glassy
// partial. Everything ends with short fades so no sound clicks.
#include "SoundArt.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Synth.h"
#include "TankArt.h"

namespace assetgen {
namespace {

// Turns a sound's name into a finished buffer by layering tones, plucks and filtered noise. Tank
// lowers the name, sorts it into hit or shot, and picks a recipe by the words found in it, with a
// variation drawn from the name's hash when none fits; Interface compares whole names instead.
// Boom, Pop and Whoosh are building blocks shared by the recipes. Each recipe adds its layers to a
// local buffer and passes it through Finish last.
std::string Lower(std::string_view name) {
    std::string out(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Vibrato, low-pass and detune are not parameters: they keep Tone's defaults unless the caller
// sets them on the result before adding it to a buffer.
Tone MakeTone(double start, double length, float hz, float hzEnd, Wave wave, float amp,
              Envelope env) {
    Tone t;
    t.start = start;
    t.length = length;
    t.frequency = hz;
    t.frequencyEnd = hzEnd;
    t.wave = wave;
    t.amplitude = amp;
    t.envelope = env;
    return t;
}

NoiseBurst MakeNoise(double start, double length, float amp, Envelope env, Filter filter,
                     float cutoff, float cutoffEnd, float q, std::uint64_t seed) {
    NoiseBurst n;
    n.start = start;
    n.length = length;
    n.amplitude = amp;
    n.envelope = env;
    n.filter = filter;
    n.cutoffHz = cutoff;
    n.cutoffEndHz = cutoffEnd;
    n.resonance = q;
    n.seed = seed;
    return n;
}

// The order matters. Removing the offset after the fades would lift the faded ends away from zero
// again, and scaling comes last because both earlier steps can change the peak.
SoundBuffer Finish(SoundBuffer b, float peak) {
    b.RemoveOffset();
    b.FadeEdges(0.004);
    b.Normalise(peak);
    return b;
}

// `depth` stretches the sound without changing its pitch: the tone falls from 120 to 38 Hz at any
// depth, while its length goes from 0.09 at depth 0.5 to 0.396 at 2.2.
void Boom(SoundBuffer& b, double at, float depth, std::uint64_t seed) {
    Synth::AddTone(
        b, MakeTone(at, 0.18 * depth, 120, 38, Wave::Sine, 0.9f, {0.002f, 0.12f * depth, 0, 0.1f}));
    Synth::AddNoise(b, MakeNoise(at, 0.25 * depth, 0.8f, {0.001f, 0.08f * depth, 0, 0.15f},
                                 Filter::LowPass, 2400, 200, 0.7f, seed));
}

// The counterpart of Boom: `pitch` scales the tone and the noise filter together while the lengths
// stay fixed. At 0.5 the tone falls from 210 to 80 Hz.
void Pop(SoundBuffer& b, double at, float pitch, std::uint64_t seed) {
    Synth::AddTone(b, MakeTone(at, 0.05, 420 * pitch, 160 * pitch, Wave::Triangle, 0.6f,
                               {0.001f, 0.03f, 0, 0.03f}));
    Synth::AddNoise(b, MakeNoise(at, 0.05, 0.7f, {0.0005f, 0.02f, 0, 0.03f}, Filter::BandPass,
                                 3000 * pitch, 1200 * pitch, 0.9f, seed));
}

// `from` and `to` are the filter's sweep, so rising values brighten the noise and falling ones
// dull it. The envelope times are shares of `length`, so its outline stretches with the sound.
void Whoosh(SoundBuffer& b, double at, double length, float from, float to, float amp,
            std::uint64_t seed) {
    Synth::AddNoise(
        b, MakeNoise(at, length, amp,
                     {static_cast<float>(length * 0.4), 0, 1, static_cast<float>(length * 0.5)},
                     Filter::BandPass, from, to, 1.4f, seed));
}

// The first match wins, so the order of the tests decides names that hold several words:
// "twin_cannon" gets the cannon recipe, and "poison_arrow" the bow's.
SoundBuffer Fire(const std::string& n, std::uint32_t hash) {
    const auto has = [&n](const char* w) { return n.find(w) != std::string::npos; };
    if (has("cannon")) {
        SoundBuffer b(0.6, false);
        Boom(b, 0, 1.2f, 11);
        // A very short bright crack over the start of the boom.
        Synth::AddNoise(b, MakeNoise(0, 0.03, 0.6f, {0.0005f, 0.01f, 0, 0.02f}, Filter::HighPass,
                                     3000, 0, 0.7f, 12));
        return Finish(std::move(b), 0.8f);
    }
    if (has("bow") || has("arrow")) {
        SoundBuffer b(0.45, false);
        // 196 and 294 Hz stand in the ratio 2 to 3, a fifth, so the quieter second pluck blends
        // with the first. The air noise starts just after the string.
        Synth::AddPluck(b, 0, 196, 0.35, 0.7f, 0.6f, 21);
        Synth::AddPluck(b, 0, 294, 0.25, 0.3f, 0.8f, 22);
        Whoosh(b, 0.02, 0.22, 800, 3000, 0.5f, 23);
        return Finish(std::move(b), 0.7f);
    }
    if (has("catapult") || has("sling")) {
        SoundBuffer b(0.6, false);
        Synth::AddTone(b, MakeTone(0, 0.08, 90, 70, Wave::Saw, 0.5f, {0.002f, 0.05f, 0, 0.05f}));
        Pop(b, 0.0, 0.5f, 31);
        Whoosh(b, 0.05, 0.35, 300, 1200, 0.8f, 32);
        return Finish(std::move(b), 0.7f);
    }
    if (has("gatling") || has("multi") || has("machine")) {
        SoundBuffer b(0.4, false);
        for (int i = 0; i < 4; ++i) {
            // Four pops 0.07 apart, alternating between pitch 1 and 1.06 and each with its own
            // noise seed, so they don't sound like one sample repeated.
            Pop(b, 0.07 * i, 1.0f + 0.06f * static_cast<float>(i % 2),
                40 + static_cast<std::uint64_t>(i));
        }
        return Finish(std::move(b), 0.65f);
    }
    if (has("zap") || has("bolt") || has("electric") || has("shock")) {
        SoundBuffer b(0.4, false);
        Tone t = MakeTone(0, 0.25, 900, 300, Wave::Saw, 0.5f, {0.002f, 0.12f, 0, 0.08f});
        // A swing of 400 cents, four semitones, 45 times a second is too quick to follow as a
        // melody and is heard as a rough buzz.
        t.vibratoHz = 45;
        t.vibratoCents = 400;
        t.lowpassHz = 4000;
        Synth::AddTone(b, t);
        Synth::AddNoise(b, MakeNoise(0, 0.2, 0.5f, {0.001f, 0.08f, 0, 0.08f}, Filter::HighPass,
                                     4000, 1500, 0.8f, 51));
        return Finish(std::move(b), 0.6f);
    }
    if (has("rocket") || has("missile")) {
        SoundBuffer b(0.8, false);
        Pop(b, 0, 0.6f, 61);
        // The rush of air and the low rumble both start 0.02 after the opening pop and outlast it.
        Whoosh(b, 0.02, 0.6, 400, 2500, 0.9f, 62);
        Synth::AddNoise(b, MakeNoise(0.02, 0.5, 0.4f, {0.05f, 0.3f, 0, 0.2f}, Filter::LowPass, 600,
                                     300, 0.7f, 63));
        return Finish(std::move(b), 0.7f);
    }
    if (has("ice") || has("frost") || has("freeze")) {
        SoundBuffer b(0.6, false);
        // 3520 is an octave above 1760 and 2637 lies about a fifth above it, so the partials ring
        // as one chord. Each sinks by 2 percent.
        for (const float hz : {1760.0f, 2637.0f, 3520.0f}) {
            Synth::AddTone(
                b, MakeTone(0, 0.05, hz, hz * 0.98f, Wave::Sine, 0.3f, {0.001f, 0.18f, 0, 0.2f}));
        }
        Whoosh(b, 0, 0.2, 5000, 2000, 0.35f, 71);
        return Finish(std::move(b), 0.55f);
    }
    if (has("mine")) {
        SoundBuffer b(0.5, false);
        Synth::AddTone(b,
                       MakeTone(0, 0.06, 180, 120, Wave::Square, 0.35f, {0.001f, 0.05f, 0, 0.05f}));
        Synth::AddTone(b, MakeTone(0, 0.1, 620, 600, Wave::Sine, 0.4f, {0.001f, 0.08f, 0, 0.1f}));
        // Two equal beeps, 0.1 apart, follow once the opening thud is over.
        Synth::AddTone(
            b, MakeTone(0.18, 0.06, 1320, 1320, Wave::Square, 0.15f, {0.002f, 0, 1, 0.03f}));
        Synth::AddTone(
            b, MakeTone(0.28, 0.06, 1320, 1320, Wave::Square, 0.15f, {0.002f, 0, 1, 0.03f}));
        return Finish(std::move(b), 0.6f);
    }
    if (has("dual") || has("twin")) {
        SoundBuffer b(0.45, false);
        Boom(b, 0, 0.5f, 81);
        // At depth 0.5 the first tone is 0.09 long, so the second shot at 0.11 is heard as a
        // separate one.
        Boom(b, 0.11, 0.5f, 82);
        return Finish(std::move(b), 0.7f);
    }
    if (has("poison") || has("acid") || has("toxic")) {
        SoundBuffer b(0.6, false);
        for (int i = 0; i < 5; ++i) {
            // Stepping by 3 modulo 5 visits each pitch once in a jumpy order: 300, 570, 390, 660,
            // 480. Each bubble then slides up to 2.2 times its start.
            const float hz = 300.0f + 90.0f * static_cast<float>((i * 3) % 5);
            Synth::AddTone(b, MakeTone(0.06 * i, 0.05, hz, hz * 2.2f, Wave::Sine, 0.45f,
                                       {0.002f, 0.03f, 0, 0.03f}));
        }
        Synth::AddNoise(b, MakeNoise(0, 0.3, 0.3f, {0.01f, 0.1f, 0, 0.1f}, Filter::LowPass, 900,
                                     400, 0.8f, 91));
        return Finish(std::move(b), 0.6f);
    }
    if (has("rail") || has("satellite") || has("beam")) {
        SoundBuffer b(0.9, false);
        // The charge climbs for 0.35 and the discharge starts at 0.37, so changing this length
        // means moving the two layers below as well.
        Tone charge = MakeTone(0, 0.35, 200, 1600, Wave::Saw, 0.3f, {0.2f, 0, 1, 0.02f});
        charge.lowpassHz = 2500;
        Synth::AddTone(b, charge);
        Boom(b, 0.37, 0.7f, 101);
        Synth::AddNoise(b, MakeNoise(0.37, 0.1, 0.7f, {0.0005f, 0.04f, 0, 0.05f}, Filter::HighPass,
                                     2500, 0, 0.7f, 102));
        return Finish(std::move(b), 0.7f);
    }
    if (has("laser")) {
        SoundBuffer b(0.4, false);
        Synth::AddTone(b,
                       MakeTone(0, 0.22, 1800, 260, Wave::Square, 0.35f, {0.002f, 0.1f, 0, 0.08f}));
        // Set 6 Hz above the square wave at the start and 2 Hz at the end, so the pair beats
        // against itself, more slowly as it falls.
        Synth::AddTone(b, MakeTone(0, 0.22, 1806, 262, Wave::Sine, 0.4f, {0.002f, 0.1f, 0, 0.08f}));
        return Finish(std::move(b), 0.55f);
    }
    if (has("wind") || has("gust") || has("air")) {
        SoundBuffer b(0.8, false);
        Whoosh(b, 0, 0.6, 400, 1600, 0.9f, 111);
        // Starts later and sweeps down while the first layer sweeps up, so the gust doesn't move
        // as one band.
        Whoosh(b, 0.1, 0.5, 1200, 500, 0.5f, 112);
        return Finish(std::move(b), 0.6f);
    }
    // A shot of its own for a name without a recipe.
    SoundBuffer b(0.5, false);
    // The last two digits of the hash give a pitch from 0.6 to 1.59. A hash ending in 25 gives
    // 0.85, and so a boom of depth 0.755.
    const float pitch = 0.6f + static_cast<float>(hash % 100u) / 100.0f;
    Boom(b, 0, 0.5f + pitch * 0.3f, hash);
    Pop(b, 0, pitch, hash + 1);
    return Finish(std::move(b), 0.7f);
}

// Works like Fire but with its own list of words, so a word known there may have no recipe here:
// "hit_cannon" falls through to the hashed sound at the end.
SoundBuffer Hit(const std::string& n, std::uint32_t hash) {
    const auto has = [&n](const char* w) { return n.find(w) != std::string::npos; };
    if (has("explosion") || has("explode") || has("blast")) {
        SoundBuffer b(1.0, false);
        // The deepest boom and the highest peak among the recipes, which keeps explosions above
        // the other sounds.
        Boom(b, 0, 2.2f, 201);
        Synth::AddNoise(b, MakeNoise(0.02, 0.5, 0.5f, {0.01f, 0.3f, 0, 0.3f}, Filter::LowPass, 900,
                                     120, 0.6f, 202));
        return Finish(std::move(b), 0.85f);
    }
    if (has("heavy")) {
        SoundBuffer b(0.6, false);
        Boom(b, 0, 1.1f, 211);
        // A tone higher than the boom's own, which adds a knock to the low thud.
        Synth::AddTone(b,
                       MakeTone(0, 0.12, 230, 170, Wave::Triangle, 0.3f, {0.001f, 0.1f, 0, 0.1f}));
        return Finish(std::move(b), 0.8f);
    }
    if (has("arrow")) {
        SoundBuffer b(0.3, false);
        Synth::AddTone(
            b, MakeTone(0, 0.04, 380, 210, Wave::Triangle, 0.7f, {0.001f, 0.04f, 0, 0.05f}));
        Synth::AddNoise(b, MakeNoise(0, 0.04, 0.5f, {0.0005f, 0.02f, 0, 0.03f}, Filter::LowPass,
                                     1800, 600, 0.8f, 221));
        return Finish(std::move(b), 0.6f);
    }
    if (has("zap") || has("electric") || has("shock")) {
        SoundBuffer b(0.35, false);
        // The band sweeps upwards, unlike the other filtered noise among the hits, and its higher
        // resonance makes it more of a sizzle than a thump.
        Synth::AddNoise(b, MakeNoise(0, 0.2, 0.8f, {0.001f, 0.07f, 0, 0.08f}, Filter::BandPass,
                                     3500, 6000, 2.5f, 231));
        Tone t = MakeTone(0, 0.15, 120, 100, Wave::Square, 0.25f, {0.001f, 0.08f, 0, 0.05f});
        t.vibratoHz = 60;
        t.vibratoCents = 600;
        Synth::AddTone(b, t);
        return Finish(std::move(b), 0.55f);
    }
    if (has("ice") || has("frost") || has("glass")) {
        SoundBuffer b(0.5, false);
        for (int i = 0; i < 6; ++i) {
            // Stepping by 5 modulo 6 gives 2200, then 5700 down to 2900 in steps of 700. Starting
            // 0.012 apart, the partials scatter like splinters instead of forming a chord.
            const float hz = 2200.0f + 700.0f * static_cast<float>((i * 5) % 6);
            Synth::AddTone(
                b, MakeTone(0.012 * i, 0.02, hz, hz, Wave::Sine, 0.25f, {0.0005f, 0.07f, 0, 0.1f}));
        }
        Synth::AddNoise(b, MakeNoise(0, 0.08, 0.6f, {0.0005f, 0.03f, 0, 0.05f}, Filter::HighPass,
                                     4000, 0, 0.8f, 241));
        return Finish(std::move(b), 0.55f);
    }
    if (has("poison") || has("acid") || has("splat")) {
        SoundBuffer b(0.4, false);
        Synth::AddNoise(b, MakeNoise(0, 0.15, 0.8f, {0.002f, 0.06f, 0, 0.08f}, Filter::LowPass,
                                     1600, 300, 1.5f, 251));
        // The tone rises while the noise filter closes, which gives the wet, popping character.
        Synth::AddTone(b,
                       MakeTone(0.02, 0.06, 250, 520, Wave::Sine, 0.3f, {0.002f, 0.04f, 0, 0.04f}));
        return Finish(std::move(b), 0.6f);
    }
    if (has("laser")) {
        SoundBuffer b(0.35, false);
        Synth::AddNoise(b, MakeNoise(0, 0.2, 0.6f, {0.001f, 0.1f, 0, 0.08f}, Filter::HighPass, 6000,
                                     3000, 0.9f, 261));
        Synth::AddTone(b, MakeTone(0, 0.12, 700, 500, Wave::Sine, 0.3f, {0.001f, 0.08f, 0, 0.05f}));
        return Finish(std::move(b), 0.5f);
    }
    if (has("wind")) {
        SoundBuffer b(0.5, false);
        Whoosh(b, 0, 0.35, 1800, 500, 0.9f, 271);
        return Finish(std::move(b), 0.55f);
    }
    if (has("small") || has("light")) {
        SoundBuffer b(0.25, false);
        Pop(b, 0, 0.8f, 281);
        return Finish(std::move(b), 0.6f);
    }
    SoundBuffer b(0.4, false);
    // Ranges from 0.5 to 1.49. Only the pop follows it; the boom keeps a fixed small depth and
    // takes the next seed so that the two noises differ.
    const float pitch = 0.5f + static_cast<float>(hash % 100u) / 100.0f;
    Pop(b, 0, pitch, hash);
    Boom(b, 0, 0.4f, hash + 1);
    return Finish(std::move(b), 0.65f);
}

}  // namespace

SoundBuffer SoundArt::Tank(std::string_view name) {
    const std::string n = Lower(name);
    // Taken from the name as given, not from the lowered copy used to find the words.
    const std::uint32_t hash = NameHash(name);
    // "hit" counts only at the start or after an underscore, so "white_cannon" remains a shot.
    const bool isHit = n.starts_with("hit") || n.find("_hit") != std::string::npos ||
                       n.find("impact") != std::string::npos;
    return isHit ? Hit(n, hash) : Fire(n, hash);
}

SoundBuffer SoundArt::SpookyWind() {
    SoundBuffer b(2.6, false);
    // The two noise layers sweep in opposite directions through narrow, resonant bands, which
    // makes them whistle. The longer one is 2.1 long in a buffer of 2.6, which leaves 0.5 for it
    // to die away.
    Synth::AddNoise(
        b, MakeNoise(0, 2.1, 0.9f, {0.6f, 0, 1, 0.5f}, Filter::BandPass, 300, 900, 4.0f, 301));
    Synth::AddNoise(
        b, MakeNoise(0.3, 1.6, 0.5f, {0.5f, 0, 1, 0.4f}, Filter::BandPass, 1400, 500, 6.0f, 302));
    // Slides from 440 down to 330 Hz, a fourth, with a slow wavering. It is kept quiet, beneath
    // the noise.
    Tone howl = MakeTone(0.2, 1.8, 440, 330, Wave::Sine, 0.15f, {0.6f, 0, 1, 0.4f});
    howl.vibratoHz = 5;
    howl.vibratoCents = 60;
    Synth::AddTone(b, howl);
    return Finish(std::move(b), 0.6f);
}

// Names must match exactly, including case, and an unknown one gets the button click. Pitches are
// MIDI note numbers, where 12 steps make an octave.
SoundBuffer SoundArt::Interface(std::string_view name) {
    const auto note = [](float midi) { return Synth::NoteHz(midi); };
    if (name == "TankSeat") {
        SoundBuffer b(0.35, false);
        Synth::AddTone(b, MakeTone(0, 0.06, 200, 110, Wave::Sine, 0.8f, {0.001f, 0.06f, 0, 0.06f}));
        Synth::AddNoise(b, MakeNoise(0, 0.05, 0.5f, {0.0005f, 0.02f, 0, 0.03f}, Filter::LowPass,
                                     2500, 600, 0.8f, 401));
        Synth::AddTone(
            b, MakeTone(0.01, 0.03, 1250, 1250, Wave::Triangle, 0.15f, {0.001f, 0.05f, 0, 0.05f}));
        return Finish(std::move(b), 0.6f);
    }
    if (name == "CountDown") {
        SoundBuffer b(0.3, false);
        // The square and the sine play the same note for the same time: one gives the beep its
        // edge, the other its weight.
        Synth::AddTone(b,
                       MakeTone(0, 0.15, note(81), 0, Wave::Square, 0.25f, {0.002f, 0, 1, 0.06f}));
        Synth::AddTone(b, MakeTone(0, 0.15, note(81), 0, Wave::Sine, 0.5f, {0.002f, 0, 1, 0.06f}));
        return Finish(std::move(b), 0.5f);
    }
    if (name == "LevelUp" || name == "Reward") {
        const bool level = name == "LevelUp";
        SoundBuffer b(level ? 1.1 : 0.8, false);
        const float notes[] = {72, 76, 79, 84};
        const float sparkle[] = {88, 91};
        for (int i = 0; i < 4; ++i) {
            const double at = (level ? 0.09 : 0.06) * i;
            // Both names share this rising major arpeggio. Reward plays it faster, with steps of
            // 0.06 instead of 0.09, and 7 semitones higher, so it starts on note 79 instead of 72.
            Synth::AddTone(b, MakeTone(at, 0.08, note(notes[i] + (level ? 0.0f : 7.0f)), 0,
                                       Wave::Triangle, 0.5f, {0.003f, 0.12f, 0.2f, 0.2f}));
        }
        for (int i = 0; i < 2; ++i) {
            // These two high notes are neither shifted nor sped up for Reward.
            Synth::AddTone(b, MakeTone(0.3 + 0.07 * i, 0.05, note(sparkle[i]), 0, Wave::Sine, 0.3f,
                                       {0.002f, 0.15f, 0, 0.2f}));
        }
        // Has to come before Finish, so that the repeats are included in the final fade and peak.
        b.Echo(0.11, 0.3f, 2);
        return Finish(std::move(b), 0.6f);
    }
    if (name == "StageClear") {
        SoundBuffer b(2.0, false);
        const float melody[] = {67, 72, 76, 79};
        for (int i = 0; i < 4; ++i) {
            Tone t = MakeTone(0.14 * i, 0.12, note(melody[i]), 0, Wave::Saw, 0.3f,
                              {0.01f, 0.2f, 0.4f, 0.1f});
            t.lowpassHz = 2200;
            t.detuneCents = 8;
            Synth::AddTone(b, t);
        }
        for (const float m : {60.0f, 64.0f, 67.0f, 72.0f, 76.0f}) {
            // The chord lands at 0.56, which is 4 * 0.14, the next beat after the four melody
            // notes; the kick below shares that time. Five tones add up, so each is quieter than a
            // melody note.
            Tone t = MakeTone(0.56, 0.8, note(m), 0, Wave::Saw, 0.18f, {0.02f, 0.6f, 0.5f, 0.5f});
            t.lowpassHz = 1800;
            t.detuneCents = 10;
            Synth::AddTone(b, t);
        }
        Synth::AddKick(b, 0.56, 0.6f);
        b.Echo(0.15, 0.25f, 3);
        return Finish(std::move(b), 0.7f);
    }
    if (name == "StageFail") {
        SoundBuffer b(1.8, false);
        const float melody[] = {67, 66, 65, 64};
        for (int i = 0; i < 4; ++i) {
            // Lowered by 5, the notes are 62, 61, 60 and 59, falling by semitones. The last is
            // held for 0.7 and wavers; from 0.84 it runs to 1.54, within the buffer's 1.8.
            Tone t = MakeTone(0.28 * i, i == 3 ? 0.7 : 0.22, note(melody[i] - 5), 0, Wave::Saw,
                              0.3f, {0.02f, 0.3f, 0.6f, 0.2f});
            t.lowpassHz = 1100;
            if (i == 3) {
                t.vibratoHz = 6;
                t.vibratoCents = 30;
            }
            Synth::AddTone(b, t);
        }
        return Finish(std::move(b), 0.6f);
    }
    // ButtonClick, and the click for anything else.
    SoundBuffer b(0.12, false);
    // A tiny falling blip with an even shorter burst of bright noise for the contact.
    Synth::AddTone(b, MakeTone(0, 0.02, 1500, 900, Wave::Sine, 0.7f, {0.0005f, 0.02f, 0, 0.03f}));
    Synth::AddNoise(b, MakeNoise(0, 0.01, 0.3f, {0.0003f, 0.005f, 0, 0.01f}, Filter::HighPass, 4000,
                                 0, 0.7f, 411));
    return Finish(std::move(b), 0.5f);
}

}  // namespace assetgen
