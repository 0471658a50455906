// Smooth deterministic noise for textures (grass, sand, rock, clouds): value noise on a grid
// of hashed lattice values, summed over octaves.
#pragma once

#include <cstdint>

namespace assetgen {

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : _seed(seed) {}

    /// Value noise in 0..1 at (x, y), one lattice cell per unit.
    [[nodiscard]] float Value(float x, float y) const;
    /// `octaves` of Value, each twice the frequency and half the weight of the one before,
    /// normalised to 0..1.
    [[nodiscard]] float Fractal(float x, float y, int octaves) const;
    /// A hash of the lattice point (x, y) in 0..1; the same inputs always give the same value.
    [[nodiscard]] float Hash(int x, int y) const;

  private:
    std::uint32_t _seed;
};

}  // namespace assetgen
