// The game as a whole process, as a player or a bot run meets it: cold start to the first frame
// shown in a window, and a whole 90 s battle played by the
// bot headless. Each iteration starts the program afresh.
//
// The first-frame run sets MB_EXIT_AFTER_FIRST_FRAME, so the program leaves right after its
// first swap and the time is start-up alone (not the sound device closing at exit).
// Besides wall time, each reports the program's own CPU time per run (child_cpu_ms, user plus
// system, all its threads), which a loaded machine's waiting does not inflate. The first-frame
// run also reports the CPU time of the program's main thread up to its first swap
// (main_thread_cpu_ms, as the program prints it): image and sound decodes run on other threads
// meanwhile, so this is the start-up's critical path when cores are free.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFolder.h"

extern char** environ;

namespace {

double Milliseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// Runs the program with `arguments` and `extraEnv` ("NAME=value"), its standard output written
// to `output` (discarded when empty); its exit status, or -1 when it could not start. Adds the
// CPU time it used to `cpuMs`.
int RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnv,
               double& cpuMs, const std::string& output = "") {
    std::vector<std::string> args{MB_PROGRAM_PATH};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env(extraEnv);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        env.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started =
        posix_spawn(&child, MB_PROGRAM_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) {
        return -1;
    }
    cpuMs += Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    return WEXITSTATUS(status);
}

// The main thread's CPU milliseconds the program printed at its first frame; -1 if none.
double MainThreadCpuMs(const std::string& output) {
    std::ifstream in(output);
    const std::string marker = "main thread CPU ";
    for (std::string line; std::getline(in, line);) {
        if (const std::size_t at = line.find(marker); at != std::string::npos) {
            std::istringstream number(line.substr(at + marker.size()));
            double ms = -1;
            number >> ms;
            return ms;
        }
    }
    return -1;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    BenchFolder data;
    // The game opens no window on SDL's offscreen driver (it runs headless there): this needs
    // a display, such as Xvfb's (xvfb-run build/release/bench/process_bench).
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display to open a window on (run under xvfb-run)");
        return;
    }
    const std::vector<std::string> env{"MB_EXIT_AFTER_FIRST_FRAME=1"};
    const std::vector<std::string> args{"--data-dir", data.Path().string(), "--seed", "1"};
    // A returning player: the first run writes the files.
    double firstMs = 0;
    (void)RunProgram(args, env, firstMs);
    const std::string output = (data.Path() / "first-frame.txt").string();
    double cpuMs = 0;
    double mainThreadMs = 0;
    for (auto _ : state) {
        if (RunProgram(args, env, cpuMs, output) != 0) {
            state.SkipWithError("the program failed to start");
            return;
        }
        const double ms = MainThreadCpuMs(output);
        if (ms < 0) {
            state.SkipWithError("the program printed no first-frame line");
            return;
        }
        mainThreadMs += ms;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["child_cpu_ms"] = cpuMs / runs;
    state.counters["main_thread_cpu_ms"] = mainThreadMs / runs;
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BotBattleProcess(benchmark::State& state) {
    BenchFolder data;
    const std::vector<std::string> args{
        "--headless", "--autoplay", "--stage",    "20",
        "--seed",     "1",          "--data-dir", data.Path().string()};
    double cpuMs = 0;
    for (auto _ : state) {
        if (RunProgram(args, {}, cpuMs) != 0) {
            state.SkipWithError("the bot battle failed");
            return;
        }
    }
    state.counters["child_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotBattleProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
