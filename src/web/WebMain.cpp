// The merge-brigade program in a page. The browser owns the frame loop: main() sets the game up
// and hands AppLoop::Step to requestAnimationFrame, so everything the game needs lives beyond
// main()'s stack (a page's main returns, or unwinds, while the game goes on). With --script
// (index.html?script=...) it plays the journey as the desktop program does, prints its line and
// ends with the journey's status.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppLoop.h"
#include "engine/audio/DeviceMixer.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/FakeClock.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/ProgramOptions.h"
#include "engine/platform/SaveJournal.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/PageStorage.h"
#include "engine/render/UiDrawSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GameComponents.h"
#include "game/app/JourneyRun.h"
#include "game/app/JourneyScript.h"

namespace {

using namespace engine;

// What the running game owns, made once and never destroyed: the page ends it.
struct Game {
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<Resources> resources;
    HeadlessMixer silence;
    std::unique_ptr<DeviceMixer> sound;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<UiDrawSource> drawer;
    std::unique_ptr<AppLoop> loop;
};

Game& TheGame() {
    static Game* game = new Game();
    return *game;
}

// Milliseconds the frames spent, for mb_web_step_ms: the whole step (events, the game, the GL
// calls of the drawing and the browser's answers to them), and the game's logic alone (from the
// first phase of the frame to the start of its draw phase).
struct StepTime {
    double total = 0;
    double logic = 0;
    double logicStart = 0;
    long long frames = 0;
};

StepTime& Steps() {
    static StepTime steps;
    return steps;
}

void Frame() {
    const double start = emscripten_get_now();
    const bool running = TheGame().loop->Step();
    // What the frame saved reaches storage before the page can be closed.
    PageStorage::Flush();
    Steps().total += emscripten_get_now() - start;
    ++Steps().frames;
    if (!running) {
        // The game's quit popup: nothing more to draw; the page says so.
        emscripten_cancel_main_loop();
        // clang-format off
        EM_ASM({
            if (typeof Module.onQuit === 'function') {
                Module.onQuit();
            }
        });
        // clang-format on
    }
}

int PlayJourney(Game& game, const ProgramOptions& options) {
    std::string error;
    auto journey = JourneyScript::Load(*options.script, error);
    if (!journey) {
        std::fprintf(stderr, "merge-brigade: %s\n", error.c_str());
        return 1;
    }
    FakeClock clock(journey->clock.value_or(Clock::Now()));
    Random::Global().Seed(options.seed.value_or(static_cast<std::uint64_t>(Clock::Now())));
    Mixer::SetInstance(&game.silence);
    int status = 1;
    {
        Engine engine;
        if (SceneLoader::LoadNow(options.scene) != nullptr) {
            JourneyRun run(engine, clock);
            status = run.Play(*journey, *options.script, std::cout, std::cerr);
        }
    }
    Mixer::SetInstance(nullptr);
    // Only changes are written: an unchanged store leaves the file (and its backup) alone.
    const bool saved = !game.prefs->HasUnsavedChanges() || game.prefs->Save();
    PageStorage::Flush();
    return saved ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
    RegisterGameComponents();
    // Before the first write of the run (the journal's recovery may write already).
    PageStorage::Install();
    std::string error;
    const auto options =
        ProgramOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "merge-brigade: %s\n", error.c_str());
        return 2;
    }
    // The page's data folder ($XDG_DATA_HOME, set by the page to its IndexedDB folder).
    if (!DataFolder::Use(options->dataDir ? std::filesystem::path(*options->dataDir)
                                          : DataFolder::Default())) {
        return 1;
    }
    // A commit a crash interrupted (the records and prefs.json of one action) is completed
    // before anything reads the folder.
    (void)SaveJournal::Recover(DataFolder::Path());
    Game& game = TheGame();
    game.prefs = std::make_unique<PrefsStore>(DataFolder::Path() / DataFolder::kPrefsFileName);
    (void)game.prefs->Load();
    PrefsStore::SetInstance(game.prefs.get());
    game.resources = std::make_unique<Resources>(std::vector<std::filesystem::path>{
        std::filesystem::path(MB_SOURCE_ASSETS_DIR), std::filesystem::path(MB_BUILD_ASSETS_DIR)});
    Resources::SetInstance(game.resources.get());
    if (options->script) {
        return PlayJourney(game, *options);
    }

    Random::Global().Seed(options->seed.value_or(static_cast<std::uint64_t>(Clock::Now())));
    game.window = Window::Open({});
    if (game.window == nullptr) {
        return 1;
    }
    game.sound = DeviceMixer::Open();
    Mixer::SetInstance(game.sound != nullptr ? static_cast<Mixer*>(game.sound.get())
                                             : &game.silence);
    game.engine = std::make_unique<Engine>();
    if (SceneLoader::LoadNow(options->scene) == nullptr) {
        return 1;
    }
    // Added before the loop's own draw step, so they bracket the logic of each frame.
    Engine& engine = *game.engine;
    engine.Hooks(FramePhase::Physics).Connect(engine, [] {
        Steps().logicStart = emscripten_get_now();
    });
    engine.Hooks(FramePhase::Draw).Connect(engine, [] {
        Steps().logic += emscripten_get_now() - Steps().logicStart;
    });
    game.drawer = std::make_unique<UiDrawSource>();
    game.loop = std::make_unique<AppLoop>(*game.engine, *game.window);
    // The page's one renderer: pixels on the GPU need no copy in the program's memory.
    game.loop->GetRenderer().Textures().SetReleasePixelsAfterUpload(true);
    game.loop->SetDrawSource([&game](DrawList& list, int width, int height) {
        game.drawer->Draw(UiSystem::Of(*game.engine), list, width, height);
    });
    emscripten_set_main_loop(&Frame, 0, 1);
    return 0;
}

/// "step,logic": the average milliseconds of a frame's whole step and of its logic since the
/// last call ("0,0" without frames).
extern "C" EMSCRIPTEN_KEEPALIVE const char* mb_web_step_ms() {
    static std::string answer;
    StepTime& steps = Steps();
    const double frames = steps.frames > 0 ? static_cast<double>(steps.frames) : 1;
    answer = std::to_string(steps.total / frames) + "," + std::to_string(steps.logic / frames);
    steps = {};
    return answer.c_str();
}
