// Integer hashing keeps the noise the same on every machine (no library random numbers).
#include "Noise.h"

#include <cmath>

namespace assetgen {

// Hash mixes the seed with both grid coordinates, Value blends the hashes at a cell's four
// corners, and Fractal sums Value calls made on temporary Noise objects with seeds of their own.
// No state changes between calls.
float Noise::Hash(int x, int y) const {
    std::uint32_t h = _seed ^ 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Keeping 24 bits lets the float hold the number exactly, so the result stays below 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float Noise::Value(float x, float y) const {
    // Floor, unlike a plain cast, keeps negatives continuous: -0.25 gives cell -1 and offset 0.75.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = x - fx;
    const float ty = y - fy;
    const float sx = tx * tx * (3.0f - 2.0f * tx);
    const float sy = ty * ty * (3.0f - 2.0f * ty);
    const float a = Hash(ix, iy);
    const float b = Hash(ix + 1, iy);
    const float c = Hash(ix, iy + 1);
    const float d = Hash(ix + 1, iy + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Noise::Fractal(float x, float y, int octaves) const {
    float sum = 0;
    float weight = 1;
    float total = 0;
    float scale = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(_seed + static_cast<std::uint32_t>(i) * 7919u).Value(x * scale, y * scale) *
               weight;
        total += weight;
        weight *= 0.5f;
        scale *= 2.0f;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; zero octaves give 0.
    return total > 0 ? sum / total : 0.0f;
}

}  // namespace assetgen
