// xoshiro256** and splitmix64 (Blackman and Vigna), with Lemire's unbiased integer range.
#include "engine/core/Random.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    std::uint64_t mix = seed;
    for (std::uint64_t& word : _state) {
        word = SplitMix64(mix);
    }
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = RotateLeft(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = RotateLeft(_state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto span = static_cast<std::uint32_t>(std::int64_t{maxExclusive} - minInclusive);
    // Lemire: the high half of draw * span is uniform once the few low halves that would favour
    // some results are redrawn.
    std::uint64_t product = (NextU64() >> 32) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (low < threshold) {
            product = (NextU64() >> 32) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(std::int64_t{minInclusive} + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        Log::Warning("Random::Range: range [" + std::to_string(min) + ", " + std::to_string(max) +
                     "] is not finite, returning 0");
        return 0.0f;
    }
    // The top 24 bits: a float's significand holds them exactly.
    return MapDraw24(static_cast<std::uint32_t>(NextU64() >> 40), min, max);
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

void Random::SetState(const State& state) {
    if (state == State{}) {
        Log::Warning("Random::SetState: the all-zero state is not usable, reseeding with 0x5eed");
        Seed(0x5eed);
        return;
    }
    _state = state;
}

float Random::MapDraw24(std::uint32_t draw24, float min, float max) {
    if (max < min) {
        const float swap = min;
        min = max;
        max = swap;
    }
    if (draw24 > MaxDraw24) {
        draw24 = MaxDraw24;
    }
    const double u = static_cast<double>(draw24) / static_cast<double>(MaxDraw24);
    // Weighted ends rather than min + (max - min) * u: the ends come out exactly at u = 0 and 1.
    const auto value =
        static_cast<float>((1.0 - u) * static_cast<double>(min) + u * static_cast<double>(max));
    return value < min ? min : value > max ? max : value;
}

Random& Random::Global() {
    static Random global;
    return global;
}

}  // namespace engine
