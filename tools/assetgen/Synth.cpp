// Oscillators use PolyBLEP corrections on the saw and square so that high notes do not alias
// into a harsh buzz. The noise filter is a trapezoidal state-variable filter, stable at any
// cutoff, so sweeps can go as high as they like.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Random.h"

namespace assetgen {
namespace {

// Builds each sound sample by sample and adds it to the caller's buffer, so calls layer freely and
// a looping buffer wraps their tails. Tones run an oscillator through an optional low-pass, and
// noise runs through the state-variable filter; both take their pitch or cutoff from SweepHz and
// their loudness from Level. The drums are presets over those two paths, while the pluck keeps a
// ring of its own. Times are in seconds and phases in cycles from 0 to 1.
constexpr double kRate = SoundBuffer::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Smooths the jump at the phase wrap. `t` is the phase and `dt` the phase step per sample, and the
// result is nonzero only within one step of the wrap. At phase 0 it is -1, so the saw gives 0 - 1
// + 1 = 0, halfway through its fall from 1 to -1.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Square:
            // A square jumps twice per cycle: up at phase 0, down at 0.5. The second correction
            // shifts the phase by half a cycle to land on the downward jump, with the opposite
            // sign.
            return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                   PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
    }
    return 0.0;
}

// Frequency `t` seconds into a sweep from `from` to `to` over `length` (exponential).
double SweepHz(double from, double to, double t, double length) {
    if (to <= 0.0 || length <= 0.0 || to == from) {
        return from;
    }
    // Clamping holds the end pitch through the release. From 200 to 50 Hz, the halfway point is
    // 100 Hz, as equal times cover equal musical intervals.
    const double k = std::clamp(t / length, 0.0, 1.0);
    return from * std::exp2(std::log2(to / from) * k);
}

// The two integrator states carry over from sample to sample, so a burst needs one filter of its
// own from start to end.
struct Svf {
    double ic1 = 0;
    double ic2 = 0;
    // Differs from any positive cutoff, so the first sample computes `g`; after that the tangent
    // is recomputed only when the cutoff moves.
    double lastCutoff = -1;
    double g = 0;

    // One sample through the filter at `cutoff` Hz and quality `q`; returns the chosen output.
    double Run(double in, double cutoff, double q, Filter mode) {
        if (cutoff != lastCutoff) {
            lastCutoff = cutoff;
            // The tangent grows without bound at half the sample rate, so the cutoff stops at 0.45
            // of the rate, 19845 Hz.
            g = std::tan(std::numbers::pi * std::clamp(cutoff, 10.0, kRate * 0.45) / kRate);
        }
        const double k = 1.0 / std::max(q, 0.05);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (mode) {
            case Filter::LowPass:
                return v2;
            case Filter::BandPass:
                return v1;
            case Filter::HighPass:
                return in - k * v1 - v2;
        }
        return v2;
    }
};

}  // namespace

float Synth::Level(const Envelope& e, double t, double length) {
    if (t < 0) {
        return 0.0f;
    }
    double level = 1.0;
    if (t < e.attack) {
        level = t / std::max<double>(e.attack, 1e-6);
    } else if (e.decay > 0) {
        // Starts from 1 at the end of the attack, so the two stages join without a step. With
        // sustain 0, one `decay` later the level is about 0.37.
        level = e.sustain + (1.0 - e.sustain) * std::exp(-(t - e.attack) / e.decay);
    }
    if (t > length) {
        const double r = (t - length) / std::max<double>(e.release, 1e-6);
        // Scales whatever level the decay has reached, so the release begins without a jump and
        // hits 0 at length + release, where AddTone and AddNoise stop.
        level *= std::max(0.0, 1.0 - r);
    }
    return static_cast<float>(level);
}

float Synth::NoteHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

void Synth::AddTone(SoundBuffer& out, const Tone& tone) {
    const auto first = static_cast<std::int64_t>(std::llround(tone.start * kRate));
    const auto count =
        static_cast<std::int64_t>(std::ceil((tone.length + tone.envelope.release) * kRate));
    double phase = 0;
    double phase2 = 0;
    double smooth = 0;
    const double detune = std::pow(2.0, tone.detuneCents / 1200.0);
    // A factor of 1 makes `smooth` follow the oscillator exactly, which turns the low-pass off.
    const double lowpass =
        tone.lowpassHz > 0 ? 1.0 - std::exp(-kTwoPi * tone.lowpassHz / kRate) : 1.0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double hz = SweepHz(tone.frequency, tone.frequencyEnd, t, tone.length);
        if (tone.vibratoCents > 0) {
            hz *= std::exp2(tone.vibratoCents / 1200.0 * std::sin(kTwoPi * tone.vibratoHz * t));
        }
        const double dt = hz / kRate;
        double v = Oscillator(tone.wave, phase, dt);
        if (tone.detuneCents != 0) {
            v = 0.5 * (v + Oscillator(tone.wave, phase2, dt * detune));
            phase2 += dt * detune;
            phase2 -= std::floor(phase2);
        }
        // Phase is accumulated rather than computed from `t`, so sweeps and vibrato bend the pitch
        // without jumps in the wave. The wrap keeps it in the range PolyBlep expects.
        phase += dt;
        phase -= std::floor(phase);
        smooth += (v - smooth) * lowpass;
        out.Add(first + i,
                static_cast<float>(smooth) * tone.amplitude * Level(tone.envelope, t, tone.length));
    }
}

void Synth::AddNoise(SoundBuffer& out, const NoiseBurst& noise) {
    const auto first = static_cast<std::int64_t>(std::llround(noise.start * kRate));
    const auto count =
        static_cast<std::int64_t>(std::ceil((noise.length + noise.envelope.release) * kRate));
    engine::Random random(noise.seed);
    Svf filter;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double white = random.Value() * 2.0 - 1.0;
        const double cutoff = SweepHz(noise.cutoffHz, noise.cutoffEndHz, t, noise.length);
        const double v = filter.Run(white, cutoff, noise.resonance, noise.filter);
        out.Add(first + i,
                static_cast<float>(v) * noise.amplitude * Level(noise.envelope, t, noise.length));
    }
}

void Synth::AddPluck(SoundBuffer& out, double start, float frequency, double seconds,
                     float amplitude, float damping, std::uint64_t seed) {
    // One cycle in whole samples: 440 Hz gives 100, which sounds at 441 Hz. The 20 Hz floor limits
    // the ring to 2205 samples.
    const auto period = std::max<std::size_t>(
        2, static_cast<std::size_t>(std::lround(kRate / std::max(frequency, 20.0f))));
    std::vector<float> ring(period);
    engine::Random random(seed);
    for (float& s : ring) {
        s = random.Value() * 2.0f - 1.0f;
    }
    const auto first = static_cast<std::int64_t>(std::llround(start * kRate));
    const auto count = static_cast<std::int64_t>(seconds * kRate);
    // Half of the sum is the average of two neighbours, which dulls the string; damping takes up
    // to 2% more on each pass, from 0.5 down to 0.49.
    const float keep = 0.5f * (1.0f - 0.02f * std::clamp(damping, 0.0f, 1.0f));
    std::size_t pos = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const float v = ring[pos];
        const std::size_t next = (pos + 1) % period;
        ring[pos] = (v + ring[next]) * keep;
        pos = next;
        // Short fades at both ends: the first samples of a pluck are raw noise, and a string
        // cut off at its end would click.
        const float head = std::clamp(static_cast<float>(i) / 88.0f, 0.0f, 1.0f);
        // Reaches 1/200 on the last sample; 200 samples last about 4.5 ms.
        const float tail = std::clamp(static_cast<float>(count - i) / 200.0f, 0.0f, 1.0f);
        out.Add(first + i, v * amplitude * head * tail);
    }
}

void Synth::AddKick(SoundBuffer& out, double start, float amplitude) {
    Tone body;
    body.start = start;
    body.length = 0.16;
    body.frequency = 150;
    body.frequencyEnd = 45;
    body.amplitude = amplitude;
    // Values go in the order attack, decay, sustain, release.
    body.envelope = {0.001f, 0.09f, 0.0f, 0.06f};
    AddTone(out, body);
}

// Layers a short falling tone for the drum body with longer band-passed noise for the rattle, both
// starting together.
void Synth::AddSnare(SoundBuffer& out, double start, float amplitude, std::uint64_t seed) {
    Tone body;
    body.start = start;
    body.length = 0.06;
    body.frequency = 200;
    body.frequencyEnd = 150;
    body.amplitude = amplitude * 0.5f;
    body.envelope = {0.001f, 0.04f, 0.0f, 0.04f};
    AddTone(out, body);
    NoiseBurst rattle;
    rattle.start = start;
    rattle.length = 0.12;
    rattle.amplitude = amplitude * 0.9f;
    rattle.envelope = {0.001f, 0.06f, 0.0f, 0.05f};
    rattle.filter = Filter::BandPass;
    rattle.cutoffHz = 3500;
    rattle.resonance = 0.6f;
    rattle.seed = seed;
    AddNoise(out, rattle);
}

// `open` changes only the times: the sound lasts 0.2 s with its release when open and 0.045 s when
// closed.
void Synth::AddHat(SoundBuffer& out, double start, float amplitude, bool open, std::uint64_t seed) {
    NoiseBurst hat;
    hat.start = start;
    hat.length = open ? 0.12 : 0.025;
    hat.amplitude = amplitude;
    hat.envelope = {0.0005f, open ? 0.08f : 0.015f, 0.0f, open ? 0.08f : 0.02f};
    hat.filter = Filter::HighPass;
    hat.cutoffHz = 7000;
    hat.resonance = 0.8f;
    hat.seed = seed;
    AddNoise(out, hat);
}

}  // namespace assetgen
