// What drawing a battle costs on the CPU: one frame of the worst-case battle (15 tanks at the
// last merge level, 80 enemies, every bullet, mine, tornado and laser they make, the HUD) walked
// into a draw list and planned into batches, as the window's loop does before it hands the
// batches to OpenGL; and how many draw calls that frame needs; the same for an ordinary frame of
// the first stage as the bot plays it. No GL context is needed.
#include <benchmark/benchmark.h>

#include "WorstCaseBattle.h"
#include "engine/platform/Camera.h"
#include "engine/render/BatchPlan.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/DrawList.h"
#include "engine/render/UiDrawSource.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/bot/BattleBot.h"

namespace {

constexpr int kWidth = engine::Camera::kDefaultPixelWidth;
constexpr int kHeight = engine::Camera::kDefaultPixelHeight;

void ReportCounts(benchmark::State& state, const engine::UiDrawSource& walker,
                  const engine::DrawList& list, const engine::BatchPlan& plan) {
    const engine::UiDrawCounts& counts = walker.LastCounts();
    const bool graded =
        !engine::ColorGradingSettings::FromCamera(engine::Camera::Main()).IsNeutral();
    state.counters["images"] = counts.images;
    state.counters["texts"] = counts.texts;
    state.counters["glyphs"] = counts.glyphs;
    state.counters["particles"] = counts.particles;
    state.counters["culled"] = counts.culled;
    state.counters["items"] = static_cast<double>(list.Items().size());
    state.counters["textures"] = static_cast<double>(list.Textures().size());
    // One call per batch, and the full-screen grading pass when the picture is graded.
    state.counters["drawCalls"] = static_cast<double>(plan.Batches().size() + (graded ? 1 : 0));
}

void BM_WorstCaseBattleDraw(benchmark::State& state) {
    worst_case::Battle battle;
    if (const std::string error = worst_case::Prepare(battle); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::UiSystem& ui = engine::UiSystem::Of(battle.Engine());
    engine::UiDrawSource walker;
    engine::DrawList list;
    engine::BatchPlan plan;
    // The first walk sets the texts' glyphs into the atlas; later frames add only new numbers.
    walker.Draw(ui, list, kWidth, kHeight);
    for (auto _ : state) {
        state.PauseTiming();
        battle.Frame();  // every iteration draws a new frame: units moved, shots fired
        worst_case::Sustain();
        state.ResumeTiming();
        list.Clear();
        walker.Draw(ui, list, kWidth, kHeight);
        plan.Build(list);
        benchmark::DoNotOptimize(plan.Batches().data());
    }
    ReportCounts(state, walker, list, plan);
}
BENCHMARK(BM_WorstCaseBattleDraw)->Unit(benchmark::kMicrosecond);

// An ordinary frame for comparison: stage 1 as the bot plays it, 30 s into play.
void BM_BotBattleDraw(benchmark::State& state) {
    worst_case::Battle battle;
    if (!battle.Start(1)) {
        state.SkipWithError("the battle did not start");
        return;
    }
    BattleBot bot(battle.Engine());
    for (int frame = 0; frame < 1800 && !bot.Finished(); ++frame) {
        bot.Step();
        battle.Frame();
    }
    if (bot.Finished()) {
        state.SkipWithError("the battle ended before 30 s");
        return;
    }
    engine::UiSystem& ui = engine::UiSystem::Of(battle.Engine());
    engine::UiDrawSource walker;
    engine::DrawList list;
    engine::BatchPlan plan;
    walker.Draw(ui, list, kWidth, kHeight);
    for (auto _ : state) {
        list.Clear();
        walker.Draw(ui, list, kWidth, kHeight);
        plan.Build(list);
        benchmark::DoNotOptimize(plan.Batches().data());
    }
    ReportCounts(state, walker, list, plan);
}
BENCHMARK(BM_BotBattleDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
