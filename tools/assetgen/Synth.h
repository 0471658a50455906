// The sound generators: oscillator tones with pitch sweeps and envelopes, filtered noise,
// plucked strings and a few drums, all written into a SoundBuffer.
#pragma once

#include <cstdint>

#include "SoundBuffer.h"

namespace assetgen {

enum class Wave { Sine, Triangle, Saw, Square };

/// An amplitude shape: rise over `attack`, fall towards `sustain` with time constant `decay`
/// (0: no fall), and after the note's length fade out over `release`. Seconds.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.05f;
};

struct Tone {
    double start = 0;        // seconds
    double length = 0.2;     // seconds until the release begins
    float frequency = 440;   // Hz at the start
    float frequencyEnd = 0;  // Hz at the end of the length (0: no sweep); the sweep is exponential
    Wave wave = Wave::Sine;
    float amplitude = 0.5f;
    Envelope envelope;
    float vibratoHz = 0;
    float vibratoCents = 0;
    float detuneCents = 0;  // a second oscillator this far above, mixed in equally (0: none)
    float lowpassHz = 0;    // a gentle one-pole low-pass on the tone (0: none)
};

enum class Filter { LowPass, BandPass, HighPass };

struct NoiseBurst {
    double start = 0;
    double length = 0.2;
    float amplitude = 0.5f;
    Envelope envelope;
    Filter filter = Filter::LowPass;
    float cutoffHz = 2000;   // at the start
    float cutoffEndHz = 0;   // at the end of the length (0: fixed); exponential
    float resonance = 0.7f;  // filter Q
    std::uint64_t seed = 1;
};

class Synth {
  public:
    Synth() = delete;

    static void AddTone(SoundBuffer& out, const Tone& tone);
    static void AddNoise(SoundBuffer& out, const NoiseBurst& noise);
    /// A plucked string (Karplus-Strong): `damping` 0..1, higher dies sooner and duller.
    static void AddPluck(SoundBuffer& out, double start, float frequency, double seconds,
                         float amplitude, float damping, std::uint64_t seed);
    static void AddKick(SoundBuffer& out, double start, float amplitude);
    static void AddSnare(SoundBuffer& out, double start, float amplitude, std::uint64_t seed);
    static void AddHat(SoundBuffer& out, double start, float amplitude, bool open,
                       std::uint64_t seed);

    /// The envelope's level `t` seconds into a note of `length` seconds.
    [[nodiscard]] static float Level(const Envelope& e, double t, double length);
    /// Equal-tempered frequency of MIDI note `note` (69 = A4 = 440 Hz).
    [[nodiscard]] static float NoteHz(float note);
};

}  // namespace assetgen
