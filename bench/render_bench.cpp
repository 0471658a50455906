// CPU cost of a frame's drawing: filling a draw list with 2,000 sprites (corners from position,
// rotation and scale) and planning its batches, as the UI walker and the batcher do each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/BatchPlan.h"
#include "engine/render/DrawList.h"

namespace {

using namespace engine;

constexpr int kSprites = 2000;

std::vector<std::shared_ptr<const Texture>> Atlases(int count) {
    std::vector<std::shared_ptr<const Texture>> textures;
    for (int i = 0; i < count; ++i) {
        textures.push_back(std::make_shared<const Texture>(
            std::vector<std::uint8_t>(64 * 64 * 4, 255), 64, 64, "bench atlas"));
    }
    return textures;
}

// A sprite of 96 x 96 pixels turned by `degrees` about its centre, as a transform gives it.
Quad Sprite(int i, float degrees) {
    const float cx = static_cast<float>((i * 37) % 1080);
    const float cy = static_cast<float>((i * 53) % 1920);
    const float c = std::cos(degrees * kDegToRad) * 48.0f;
    const float s = std::sin(degrees * kDegToRad) * 48.0f;
    Quad quad;
    quad.corners = {Vec2{cx - c + s, cy - s - c}, Vec2{cx + c + s, cy + s - c},
                    Vec2{cx + c - s, cy + s + c}, Vec2{cx - c - s, cy - s + c}};
    quad.uv = {0.25f, 0.25f, 0.5f, 0.5f};
    quad.color = {1, 1, 1, 0.9f};
    return quad;
}

// Sprites come in runs of 50 per texture (a screen of units, then effects, then interface).
void BM_DrawList2000SpritesInTextureRuns(benchmark::State& state) {
    const auto textures = Atlases(4);
    DrawList list;
    BatchPlan plan;
    float angle = 0;
    for (auto _ : state) {
        list.Clear();
        for (int i = 0; i < kSprites; ++i) {
            list.AddQuad(Sprite(i, angle), textures[static_cast<std::size_t>((i / 50) % 4)]);
        }
        plan.Build(list);
        benchmark::DoNotOptimize(plan.Batches().data());
        angle += 1.0f;
    }
    state.counters["batches"] = static_cast<double>(plan.Batches().size());
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_DrawList2000SpritesInTextureRuns)->Unit(benchmark::kMicrosecond);

// Submitted out of layer order, so the plan has to sort; half of them are radial fills.
void BM_DrawList2000SpritesLayersAndFills(benchmark::State& state) {
    const auto textures = Atlases(2);
    DrawList list;
    BatchPlan plan;
    for (auto _ : state) {
        list.Clear();
        for (int i = 0; i < kSprites; ++i) {
            Quad quad = Sprite(i, 0);
            quad.layer = i % 3;
            const auto& texture = textures[static_cast<std::size_t>(i % 3 == 2 ? 1 : 0)];
            if (i % 2 == 0) {
                list.AddFilledQuad(
                    quad, texture,
                    {QuadFillMethod::Radial360, static_cast<float>(i % 100) / 100.0f, 0, true});
            } else {
                list.AddQuad(quad, texture);
            }
        }
        plan.Build(list);
        benchmark::DoNotOptimize(plan.Batches().data());
    }
    state.counters["batches"] = static_cast<double>(plan.Batches().size());
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_DrawList2000SpritesLayersAndFills)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
