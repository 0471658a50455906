// The engine's deterministic random numbers: xoshiro256** seeded through splitmix64, with our
// own integer and float mappings so a seed gives the same battle on every compiler and platform.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Random {
  public:
    using State = std::array<std::uint64_t, 4>;
    /// Largest value of the 24-bit draw behind float ranges.
    static constexpr std::uint32_t MaxDraw24 = (1u << 24) - 1;

    /// A generator seeded with `seed` (see Seed).
    explicit Random(std::uint64_t seed = 0x5eed);

    /// Restarts the sequence: the four state words are successive splitmix64 outputs of `seed`.
    void Seed(std::uint64_t seed);

    /// Uniform integer in [minInclusive, maxExclusive), without modulo bias; returns
    /// minInclusive (and draws nothing) when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [min, max] with both ends reachable; the ends swap when max < min.
    /// A NaN or infinite end logs and gives 0 without drawing.
    float Range(float min, float max);
    /// Uniform float in [0, 1], both ends included.
    float Value();

    /// The next raw 64 bits of the sequence.
    std::uint64_t NextU64();

    /// The full generator state, for saving a run and resuming it exactly.
    [[nodiscard]] State GetState() const { return _state; }
    /// Resumes from a saved state; the all-zero state (which would only ever give zeros) logs
    /// and reseeds with the default seed instead.
    void SetState(const State& state);

    /// The float mapping: `draw24` in 0..MaxDraw24 spread evenly over [min, max], so 0 gives
    /// exactly min and MaxDraw24 exactly max (larger draws count as MaxDraw24).
    [[nodiscard]] static float MapDraw24(std::uint32_t draw24, float min, float max);

    /// The engine's one shared generator; the program seeds it from --seed.
    [[nodiscard]] static Random& Global();

  private:
    State _state{};
};

}  // namespace engine
