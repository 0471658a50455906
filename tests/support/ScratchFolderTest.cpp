// The scratch folder's removal when its process ends without running destructors, as a fuzzer
// stops: each case runs a child process that makes a folder and ends in its own way.
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace mb_support {
namespace {

enum class End { Exit, Kill };

struct EndCase {
    const char* name;
    End end;
};

// Runs a child that makes a folder with a file in it, watched or not, and ends as `end` says
// once the parent has seen the folder. Returns the folder's path.
std::filesystem::path FolderOfAChildThatEnds(End end, bool watched) {
    int path[2];
    int go[2];
    EXPECT_EQ(::pipe(path), 0);
    EXPECT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(path[0]);
        ::close(go[1]);
        auto* folder = new ScratchFolder("mb-test-watched");
        if (watched) {
            folder->RemoveWhenProcessEnds();
        }
        std::ofstream(*folder / "Save.bin") << "saved";
        const std::string text = folder->Path().string();
        (void)!::write(path[1], text.data(), text.size());
        ::close(path[1]);
        char byte = 0;
        (void)!::read(go[0], &byte, 1);
        if (end == End::Kill) {
            ::raise(SIGKILL);
        }
        ::_exit(0);
    }
    ::close(path[1]);
    ::close(go[0]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(path[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(path[0]);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(text) / "Save.bin")) << text;
    ::close(go[1]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return text;
}

// Waits (at most half a minute, the watcher being another process) for `folder` to go.
bool Disappears(const std::filesystem::path& folder) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::filesystem::exists(folder)) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(ScratchFolderTest, AWatchedFolderGoesHoweverItsProcessEnds) {
    const EndCase cases[] = {
        {"_exit", End::Exit},
        {"SIGKILL", End::Kill},
    };
    for (const EndCase& c : cases) {
        const std::filesystem::path folder = FolderOfAChildThatEnds(c.end, true);
        ASSERT_FALSE(folder.empty()) << c.name;
        EXPECT_TRUE(Disappears(folder)) << c.name << ": " << folder;
    }
}

TEST(ScratchFolderTest, AnUnwatchedFolderStaysAfterAnExitWithoutDestructors) {
    // What the watcher is for: without it, the folder is left behind.
    const std::filesystem::path folder = FolderOfAChildThatEnds(End::Exit, false);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "Save.bin"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mb_support
