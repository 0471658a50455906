// Running the merge-brigade program from a test: its exit status and what it printed.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace engine::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;  // standard output (and standard error when asked for)
};

/// Runs the program with `arguments` (shell words, quoted by the caller); its error output is
/// dropped unless `withErrors`, which mixes it into `out`.
inline ProgramRun RunProgram(const std::string& arguments, bool withErrors = false) {
    const std::string command =
        std::string(MB_PROGRAM_PATH) + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.out.append(buffer.data(), read);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace engine::test
