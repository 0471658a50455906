// The worst-case battle frame (WorstCaseBattle.h) drawn for real: walked into a draw list,
// planned, drawn with OpenGL ES 2 into a 1080 x 1920 offscreen surface (SDL's offscreen driver,
// an EGL pbuffer; on a machine without a GPU that is Mesa's software renderer, llvmpipe) and
// waited for with glFinish, frame after frame. The game's own update between frames is not
// timed. `fps` is frames drawn per second of wall time; `cpu_ms` is the CPU time the whole
// process (the software renderer's threads included) spent per frame drawn, a figure a loaded
// machine disturbs less than the wall clock; `batches` and `textures` are the last
// frame's (textures counting the plain colour, as BattleDrawBench does); the label names the GL
// renderer, so a figure taken on a GPU is not mistaken for one taken in software. MB_GL_FRAMES sets
// the number of frames drawn (300 unless set).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "WorstCaseBattle.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Window.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiDrawSource.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr int kWidth = engine::Camera::kDefaultPixelWidth;
constexpr int kHeight = engine::Camera::kDefaultPixelHeight;

// The first frame as pictures in `folder`; false when one was not written.
bool SaveScreenshots(engine::Renderer& renderer, engine::UiSystem& ui, engine::UiDrawSource& walker,
                     const std::filesystem::path& folder) {
    const engine::ColorGradingSettings grading =
        engine::ColorGradingSettings::FromCamera(engine::Camera::Main());
    for (const auto& [width, height] : {std::pair{kWidth, kHeight}, std::pair{540, 960}}) {
        engine::DrawList list;
        walker.Draw(ui, list, width, height);
        const std::string name =
            "worst-case-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
        if (!engine::Screenshot::Save(renderer, list, width, height, grading, {0, 0, 0, 1},
                                      folder / name)) {
            return false;
        }
    }
    return true;
}

// CPU time of the whole process, every thread, in seconds.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int Frames() {
    const char* text = std::getenv("MB_GL_FRAMES");
    const int frames = text != nullptr ? std::atoi(text) : 0;
    return frames > 0 ? frames : 300;
}

std::string RendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name != nullptr ? name : "unknown GL renderer";
}

void BM_WorstCaseBattleGl(benchmark::State& state) {
    std::unique_ptr<engine::Window> window = engine::Window::OpenOffscreen(kWidth, kHeight);
    if (!window) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    if (window->PixelWidth() != kWidth || window->PixelHeight() != kHeight) {
        state.SkipWithError("the offscreen surface is not 1080 x 1920");
        return;
    }
    worst_case::Battle battle;
    if (const std::string error = worst_case::Prepare(battle); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Renderer renderer;
    if (!renderer.Ready()) {
        state.SkipWithError("the renderer's shaders did not build");
        return;
    }
    engine::UiSystem& ui = engine::UiSystem::Of(battle.Engine());
    engine::UiDrawSource walker;
    engine::DrawList list;
    engine::DrawStats stats;
    const auto drawFrame = [&] {
        list.Clear();
        walker.Draw(ui, list, kWidth, kHeight);
        renderer.Textures().UploadDecoded(engine::Resources::Instance());
        stats = renderer.Render(list, nullptr, kWidth, kHeight,
                                engine::ColorGradingSettings::FromCamera(engine::Camera::Main()));
        glFinish();
    };
    if (const char* folder = std::getenv("MB_GL_SCREENSHOTS");
        folder != nullptr && !SaveScreenshots(renderer, ui, walker, folder)) {
        state.SkipWithError("a screenshot was not written");
        return;
    }
    drawFrame();  // uploads every texture and sets the texts' glyphs before timing starts
    std::chrono::steady_clock::duration drawing{};
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.Frame();  // every frame is a new one: units moved, shots fired
        worst_case::Sustain();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        drawFrame();
        cpu += ProcessCpuSeconds() - cpuStart;
        drawing += std::chrono::steady_clock::now() - start;
    }
    if (glGetError() != GL_NO_ERROR) {
        state.SkipWithError("GL reported an error");
        return;
    }
    state.SetLabel(RendererName());
    const double seconds = std::chrono::duration<double>(drawing).count();
    state.counters["fps"] = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
    state.counters["cpu_ms"] = 1000.0 * cpu / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["batches"] = stats.batches;
    state.counters["textures"] = static_cast<double>(list.Textures().size());  // plain colour too
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_WorstCaseBattleGl)->Iterations(Frames())->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
