// Loop composition. Every note is written into a looping buffer, so tails and echoes that
// run past the end land at the start, and the loop point is inaudible. The melody is drawn
// from the chord of each bar with small steps, from a fixed seed per track, and laid out as
// a phrase (statement, variation, statement, close on the home note) so it sounds composed
// rather than random.
#include "MusicArt.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Synth.h"
#include "TankArt.h"
#include "engine/core/Random.h"

namespace assetgen {
namespace {

struct Style {
    float bpm;
    int root;  // MIDI note of the key
    bool minor;
    std::array<int, 4> chords;  // scale degrees, one per bar, repeated
    bool drums;
    bool busyBass;
    Wave lead;
    float leadLevel;
    std::uint64_t seed;
};

constexpr int kBars = 8;
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

Style StyleOf(std::string_view name) {
    if (name == "Intro")
        return {96, 60, false, {0, 5, 3, 4}, false, false, Wave::Triangle, 0.32f, 1};
    if (name == "World")
        return {112, 62, false, {0, 3, 4, 0}, true, false, Wave::Square, 0.18f, 2};
    if (name == "Phase1")
        return {126, 65, false, {0, 4, 5, 3}, true, true, Wave::Square, 0.17f, 3};
    if (name == "Phase2")
        return {130, 62, true, {0, 6, 5, 4}, true, true, Wave::Saw, 0.14f, 4};
    if (name == "Phase3")
        return {142, 57, true, {0, 5, 6, 4}, true, true, Wave::Saw, 0.15f, 5};
    const std::uint32_t h = NameHash(name);
    return {100.0f + static_cast<float>(h % 40u),
            55 + static_cast<int>(h % 12u),
            (h & 1u) != 0,
            {0, 3, 4, 0},
            true,
            (h & 2u) != 0,
            Wave::Square,
            0.16f,
            h};
}

int ScaleNote(const Style& s, int degree) {
    const auto& scale = s.minor ? kMinor : kMajor;
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int d = degree - octave * 7;
    return s.root + 12 * octave + scale[static_cast<std::size_t>(d)];
}

// A melody of (start beat, length in beats, scale degree) over `kBars` bars.
struct Note {
    float beat;
    float length;
    int degree;
};

std::vector<Note> Melody(const Style& s) {
    engine::Random random(s.seed * 7919u + 17u);
    static constexpr std::array<std::array<float, 6>, 4> kRhythms = {{
        {1, 1, 0.5f, 0.5f, 1, 0},
        {0.5f, 0.5f, 1, 1, 1, 0},
        {1.5f, 0.5f, 1, 1, 0, 0},
        {0.75f, 0.75f, 0.5f, 1, 1, 0},
    }};
    // One two-bar motif, as steps between chord-relative degrees.
    std::vector<Note> motif;
    int degree = 2 + random.Range(0, 3);
    for (int bar = 0; bar < 2; ++bar) {
        const auto& rhythm = kRhythms[static_cast<std::size_t>(random.Range(0, 4))];
        float beat = static_cast<float>(bar * 4);
        for (const float length : rhythm) {
            if (length <= 0 || beat >= static_cast<float>(bar * 4 + 4)) {
                break;
            }
            motif.push_back({beat, length, degree});
            beat += length;
            degree += random.Range(-2, 3);
            degree = std::clamp(degree, 0, 7);
        }
    }
    std::vector<Note> melody;
    for (int phrase = 0; phrase < kBars / 2; ++phrase) {
        const float offset = static_cast<float>(phrase * 8);
        const int chord = s.chords[static_cast<std::size_t>((phrase * 2) % 4)];
        for (std::size_t i = 0; i < motif.size(); ++i) {
            Note n = motif[i];
            n.beat += offset;
            n.degree += chord;
            const bool last = i + 1 == motif.size();
            if (phrase == 1 && i + 2 >= motif.size()) {
                n.degree += 1;  // the answer bends the end of the statement upward
            }
            if (phrase == 3 && last) {
                n.degree = 7;  // close on the home note
                n.length = std::max(n.length, 1.5f);
            }
            melody.push_back(n);
        }
    }
    return melody;
}

}  // namespace

SoundBuffer MusicArt::Track(std::string_view name) {
    const Style s = StyleOf(name);
    const double beat = 60.0 / s.bpm;
    const double bar = beat * 4;
    SoundBuffer out(bar * kBars, true);

    for (int b = 0; b < kBars; ++b) {
        const int degree = s.chords[static_cast<std::size_t>(b % 4)];
        const double start = bar * b;
        // Pad: the chord, soft and wide.
        for (int k = 0; k < 3; ++k) {
            Tone pad;
            pad.start = start;
            pad.length = bar * 0.92;
            pad.frequency = Synth::NoteHz(static_cast<float>(ScaleNote(s, degree + 2 * k) - 12));
            pad.wave = Wave::Saw;
            pad.amplitude = 0.07f;
            pad.envelope = {0.25f, 0.0f, 1.0f, 0.5f};
            pad.detuneCents = 9;
            pad.lowpassHz = 900;
            Synth::AddTone(out, pad);
        }
        // Bass.
        const int bassNote = ScaleNote(s, degree) - 24;
        const int steps = s.busyBass ? 8 : 4;
        for (int i = 0; i < steps; ++i) {
            Tone bass;
            bass.start = start + bar * i / steps;
            bass.length = bar / steps * 0.7;
            const int octaveJump = s.busyBass && i % 2 == 1 ? 12 : 0;
            bass.frequency = Synth::NoteHz(static_cast<float>(bassNote + octaveJump));
            bass.wave = Wave::Triangle;
            bass.amplitude = 0.32f;
            bass.envelope = {0.004f, 0.12f, 0.5f, 0.05f};
            Synth::AddTone(out, bass);
        }
        // Arpeggio through the chord in eighths.
        const int arp[8] = {0, 2, 4, 7, 4, 2, 0, 2};
        for (int i = 0; i < 8; ++i) {
            const int tone = ScaleNote(s, degree + arp[i]);
            Synth::AddPluck(out, start + beat * 0.5 * i, Synth::NoteHz(static_cast<float>(tone)),
                            beat * 0.9, 0.16f, 0.3f,
                            s.seed * 100 + static_cast<std::uint64_t>(b * 8 + i));
        }
        // Drums.
        if (s.drums) {
            for (int i = 0; i < 4; ++i) {
                const double t = start + beat * i;
                if (i % 2 == 0 || s.busyBass) {
                    Synth::AddKick(out, t, 0.55f);
                }
                if (i % 2 == 1) {
                    Synth::AddSnare(out, t, 0.28f,
                                    s.seed * 1000 + static_cast<std::uint64_t>(b * 4 + i));
                }
                for (int h = 0; h < 2; ++h) {
                    Synth::AddHat(out, t + beat * 0.5 * h, h == 0 ? 0.10f : 0.07f, false,
                                  s.seed * 5000 + static_cast<std::uint64_t>(b * 8 + i * 2 + h));
                }
            }
        }
    }
    for (const Note& n : Melody(s)) {
        Tone lead;
        lead.start = beat * n.beat;
        lead.length = beat * n.length * 0.85;
        lead.frequency = Synth::NoteHz(static_cast<float>(ScaleNote(s, n.degree)));
        lead.wave = s.lead;
        lead.amplitude = s.leadLevel;
        lead.envelope = {0.01f, 0.25f, 0.6f, 0.12f};
        lead.vibratoHz = 5.5f;
        lead.vibratoCents = 12;
        lead.lowpassHz = 3200;
        Synth::AddTone(out, lead);
    }
    out.Echo(beat * 0.75, 0.22f, 3);
    out.RemoveOffset();
    out.SoftClip(1.3f);
    out.Normalise(0.7f);
    return out;
}

}  // namespace assetgen
