// The merge-brigade program: the game in a window, or headless runs and tools.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/AppLoop.h"
#include "engine/audio/DeviceMixer.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/FakeClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Camera.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/ProgramEnvironment.h"
#include "engine/platform/ProgramOptions.h"
#include "engine/platform/SafeFile.h"
#include "engine/platform/SaveJournal.h"
#include "engine/platform/Window.h"
#include "engine/render/UiDrawSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GameComponents.h"
#include "game/app/JourneyRun.h"
#include "game/app/JourneyScript.h"
#include "game/battle/bot/AutoplayRun.h"
#include "game/battle/bot/StageStart.h"
#include "game/data/DataValidator.h"
#include "game/sim/SimulateCampaign.h"
#include "game/ui/E_POPUP.h"
#include "game/ui/PopupController.h"

namespace {

using namespace engine;

// Without a window the game steps at a fixed 60 frames per second; ten seconds unless told.
constexpr int kDefaultHeadlessFrames = 600;
// A screenshot shows the scene once its first second has played.
constexpr int kDefaultScreenshotFrames = 60;

// The asset roots: --assets folders first, then the source tree's and the build's assets.
std::vector<std::filesystem::path> AssetRoots(const ProgramOptions& options) {
    std::vector<std::filesystem::path> roots(options.assetRoots.begin(), options.assetRoots.end());
    roots.emplace_back(MB_SOURCE_ASSETS_DIR);
    roots.emplace_back(MB_BUILD_ASSETS_DIR);
    return roots;
}

int ValidateData(const ProgramOptions& options) {
    Resources resources(AssetRoots(options));
    Resources::SetInstance(&resources);
    const int status = RunValidateData(std::cout);
    Resources::SetInstance(nullptr);
    return status;
}

// Every frame shows the engine's UI; the loop hands it the window's input itself.
void DrawTheUi(AppLoop& loop, Engine& engine, UiDrawSource& drawer) {
    loop.SetDrawSource([&engine, &drawer](DrawList& list, int width, int height) {
        drawer.Draw(UiSystem::Of(engine), list, width, height);
    });
}

// Opens the popup named on the command line over the started game.
bool OpenPopup(const std::string& name) {
    const auto kind = PopupOfName(name);
    if (!kind) {
        std::fprintf(stderr, "merge-brigade: no popup kind '%s'\n", name.c_str());
        return false;
    }
    if (PopupController::instance == nullptr) {
        std::fprintf(stderr, "merge-brigade: --popup needs the start-up of IntroScene\n");
        return false;
    }
    if (PopupController::instance->GetPopup<PopupBase>(*kind) == nullptr) {
        std::fprintf(stderr, "merge-brigade: the popup '%s' did not open\n", name.c_str());
        return false;
    }
    return true;
}

// Draws the scene offscreen after a fixed number of frames and writes the picture. The frames
// before the last one are stepped without drawing (drawing 1080 x 1920 in software is what
// takes the time, and only the last picture is kept).
int Screenshot(Engine& engine, const ProgramOptions& options) {
    const int frames = options.frames.value_or(kDefaultScreenshotFrames);
    if (frames > 1) {
        engine.RunFrames(frames - 1);
    }
    auto window = Window::OpenOffscreen(
        options.windowWidth > 0 ? options.windowWidth : Camera::kDefaultPixelWidth,
        options.windowHeight > 0 ? options.windowHeight : Camera::kDefaultPixelHeight);
    if (window == nullptr) {
        return 1;
    }
    UiDrawSource drawer;
    AppLoop loop(engine, *window);
    DrawTheUi(loop, engine, drawer);
    loop.SetFixedStep(1.0 / 60.0);
    loop.SetTargetFrameRate(0);
    loop.Run(frames > 0 ? 1 : 0);
    return loop.SaveScreenshot(*options.screenshot) ? 0 : 1;
}

// The game in a window with sound; without a display (or with --headless) it steps at a fixed
// rate without drawing.
int Play(Engine& engine, const ProgramOptions& options) {
    std::unique_ptr<Window> window;
    if (!options.headless) {
        WindowOptions size;
        size.width = options.windowWidth;
        size.height = options.windowHeight;
        window = Window::Open(size);
        if (window == nullptr) {
            std::puts("merge-brigade: no display here, running without a window");
        }
    }
    if (window == nullptr) {
        engine.RunFrames(options.frames.value_or(kDefaultHeadlessFrames));
        return 0;
    }
    // The first frames play on the headless mixer while the sound device opens; its voices
    // move over to the device once it is there.
    auto opening = DeviceMixer::OpenInBackground();
    std::unique_ptr<DeviceMixer> sound;
    Mixer* const previous = Mixer::Installed();
    {
        UiDrawSource drawer;
        AppLoop loop(engine, *window);
        DrawTheUi(loop, engine, drawer);
        // The one renderer of the run: pixels on the GPU need no copy in memory.
        loop.GetRenderer().Textures().SetReleasePixelsAfterUpload(true);
        const bool exitAfterFirstFrame = std::getenv("MB_EXIT_AFTER_FIRST_FRAME") != nullptr;
        const int frames = options.frames ? *options.frames : -1;
        for (int frame = 0; frames < 0 || frame < frames; ++frame) {
            const bool more = loop.Step();
            if (exitAfterFirstFrame) {
                // Start-up benchmarks time the process from its start to here; the main thread's
                // CPU time (the loader included) is the part a loaded machine's waiting leaves
                // out.
                timespec cpu{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
                std::printf(
                    "first frame shown: main thread CPU %.2f ms\n",
                    static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6);
                std::fflush(stdout);
                std::_Exit(0);
            }
            if (opening.valid() &&
                opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                // No device: the headless mixer plays on.
                if ((sound = opening.get()) != nullptr) {
                    sound->TakeOver(previous);
                }
            }
            if (!more) {
                break;
            }
        }
    }
    Mixer::SetInstance(previous);
    return 0;
}

// Removes the bot's scratch copy of the data folder when the run returns.
struct ScratchRemoval {
    const std::optional<std::filesystem::path>& folder;
    ~ScratchRemoval() {
        if (folder) {
            std::error_code ignored;
            std::filesystem::remove_all(*folder, ignored);
        }
    }
};

// For the crash test: with MB_COMMIT_TRACE=FILE the number of commit points made so far is
// appended to FILE at the start of every frame that follows new ones, and once at the end.
// Those are the moments between player actions, where a crash must leave the folder.
class CommitTrace {
  public:
    explicit CommitTrace(Engine& engine) {
        const char* file = std::getenv("MB_COMMIT_TRACE");
        if (file == nullptr || *file == '\0') {
            return;
        }
        _out.open(file, std::ios::app);
        _hook = engine.Hooks(FramePhase::Physics).Connect([this] { Note(); });
    }
    ~CommitTrace() {
        if (_out.is_open()) {
            _hook.Disconnect();
            Note();
        }
    }
    CommitTrace(const CommitTrace&) = delete;
    CommitTrace& operator=(const CommitTrace&) = delete;

  private:
    void Note() {
        const std::uint64_t points = SafeFile::CommitPoints();
        if (points != _last) {
            _last = points;
            _out << points << std::endl;
        }
    }

    std::ofstream _out;
    ScopedConnection _hook;
    std::uint64_t _last = 0;
};

int Run(const ProgramOptions& options) {
    const std::filesystem::path dataDir =
        options.dataDir ? std::filesystem::path(*options.dataDir) : DataFolder::Default();
    // The bot plays on a copy of the data folder, which goes when the run ends, however it
    // ends; a copy left by a crashed or killed run goes at the next bot run.
    std::optional<std::filesystem::path> scratch;
    if (options.autoplay) {
        scratch = AutoplayRun::ScratchCopy(dataDir);
        if (!scratch) {
            return 1;
        }
    }
    const ScratchRemoval removal{scratch};
    if (!DataFolder::Use(scratch ? *scratch : dataDir)) {
        return 1;
    }
    // A commit a crash interrupted (the records and prefs.json of one action) is completed
    // before anything reads the folder.
    (void)SaveJournal::Recover(DataFolder::Path());
    PrefsStore prefs(DataFolder::Path() / DataFolder::kPrefsFileName);
    (void)prefs.Load();
    PrefsStore::SetInstance(&prefs);

    Resources resources(AssetRoots(options));
    Resources::SetInstance(&resources);
    // Runs that never draw read image sizes and sound lengths only; the others decode images
    // and sounds on threads of their own as they load, while the window opens.
    const bool drawsNothing = (options.autoplay || options.headless) && !options.screenshot;
    resources.SetSizesOnly(drawsNothing);
    resources.SetDecodeSoundsAhead(!drawsNothing);
    resources.SetDecodeImagesAhead(!drawsNothing);
    // SDL (and the fifty libraries it links) loads on a thread of its own meanwhile, for the
    // window and the sound device, and Mesa's GL driver after it; runs that never draw never
    // load them. The variables SDL's video start reads are set before that thread starts.
    std::future<void> sdlLoading;
    if (!drawsNothing) {
        ProgramEnvironment::PrepareForGameWindow();
        sdlLoading = Window::LoadLibraryAhead();
    }

    // A journey reads its file before anything starts and runs on a clock it may set.
    std::optional<JourneyScript> journey;
    std::optional<FakeClock> journeyClock;
    if (options.script) {
        std::string error;
        journey = JourneyScript::Load(*options.script, error);
        if (!journey) {
            std::fprintf(stderr, "merge-brigade: %s\n", error.c_str());
            return 1;
        }
        journeyClock.emplace(journey->clock.value_or(Clock::Now()));
    }

    const std::uint64_t seed =
        options.seed ? *options.seed : static_cast<std::uint64_t>(Clock::Now());
    Random::Global().Seed(seed);

    HeadlessMixer silence;
    Mixer::SetInstance(&silence);
    int status = 0;
    {
        Engine engine;
        CommitTrace trace(engine);
        if (SceneLoader::LoadNow(options.scene) == nullptr) {
            status = 1;
        } else if (options.popup && !OpenPopup(*options.popup)) {
            status = 1;
        } else if (journey) {
            JourneyRun run(engine, *journeyClock);
            status = run.Play(*journey, *options.script, std::cout, std::cerr);
            if (status == 0 && options.screenshot) {
                ProgramOptions shot = options;
                shot.frames = options.frames.value_or(1);
                status = Screenshot(engine, shot);
            }
        } else if (options.autoplay) {
            status = AutoplayRun::Run(engine, *options.stage, seed,
                                      BotLoadout{options.deck, options.tankLevel}, std::cout);
        } else if (options.stage && !StageStart::Start(*options.stage)) {
            status = 1;
        } else if (options.screenshot) {
            status = Screenshot(engine, options);
        } else {
            status = Play(engine, options);
        }
    }
    Mixer::SetInstance(nullptr);
    // Only changes are written: an unchanged store leaves the file (and its backup) alone.
    if (prefs.HasUnsavedChanges() && !prefs.Save()) {
        status = 1;
    }
    PrefsStore::SetInstance(nullptr);
    Resources::SetInstance(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    RegisterGameComponents();
    if (argc > 1 && std::string(argv[1]) == "simulate-campaign") {
        std::error_code ignored;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
        return SimulateCampaign::Main(std::vector<std::string>(argv + 2, argv + argc),
                                      self.empty() ? std::string(argv[0]) : self.string(),
                                      std::cout, std::cerr);
    }
    std::string error;
    const auto options =
        ProgramOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "merge-brigade: %s\n%s", error.c_str(),
                     ProgramOptions::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(ProgramOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options->command == "validate-data") {
        return ValidateData(*options);
    }
    if (!options->command.empty()) {
        std::fprintf(stderr, "merge-brigade: unknown command '%s'\n", options->command.c_str());
        return 2;
    }
    return Run(*options);
}
