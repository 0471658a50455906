// Where Mesa's driver is looked for, and that opening it ahead leaves the driver Mesa opens
// later, under another of its names, already loaded.
#include "engine/platform/GlDriverPreload.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

struct FolderCase {
    const char* name;
    // nullptr stands for a variable that is not set, which is a separate case from the empty
    // string.
    const char* driversPath;
    const char* vendorLibrary;
    // nullopt means that no folder can be named at all.
    std::optional<std::string> expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.name;
}

class DriverFolderCases : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DriverFolderCases, FollowsTheDriversPathElseTheVendorLibrary) {
    const FolderCase& c = GetParam();
    const auto folder = GlDriverPreload::DriverFolder(c.driversPath, c.vendorLibrary);
    // An ASSERT, because the value comparison below dereferences the expected value: past this
    // line either both have a value or neither has.
    ASSERT_EQ(folder.has_value(), c.expected.has_value());
    if (folder) {
        EXPECT_EQ(folder->string(), *c.expected);
    }
}

// The part before the first ":" of the drivers path is used when it is not empty. Otherwise the
// answer is "dri" beside the vendor library: ":/usr/lib/dri" with "/lib/libEGL_mesa.so.0" gives
// "/lib/dri", not the second entry of the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriverFolderCases,
    ::testing::Values(
        FolderCase{"FirstOfTheDriversPath", "/opt/mesa/dri:/usr/lib/dri",
                   "/usr/lib/libEGL_mesa.so.0", "/opt/mesa/dri"},
        FolderCase{"BesideTheVendorLibrary", nullptr, "/usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0",
                   "/usr/lib/x86_64-linux-gnu/dri"},
        FolderCase{"EmptyDriversPathIgnored", "", "/usr/lib/libEGL_mesa.so.0", "/usr/lib/dri"},
        FolderCase{"EmptyFirstFolderIgnored", ":/usr/lib/dri", "/lib/libEGL_mesa.so.0", "/lib/dri"},
        FolderCase{"NothingKnown", nullptr, "", std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

// The folder of this machine's Mesa drivers, found as Run() finds it; empty when none.
std::string MachineDriverFolder() {
    // RTLD_LOCAL keeps the library's symbols out of the global scope. The handle is not closed, so
    // the link map and the name read from it below stay valid.
    void* mesa = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (mesa == nullptr) {
        return {};
    }
    link_map* map = nullptr;
    // dlinfo returns 0 on success. The map's l_name then holds the path the loader actually found,
    // although the library was asked for by bare name.
    if (dlinfo(mesa, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
        return {};
    }
    const auto folder = GlDriverPreload::DriverFolder(nullptr, map->l_name);
    return folder ? folder->string() : std::string();
}

TEST(GlDriverPreload, TheDriverUnderAnotherNameIsLoadedAlready) {
    const std::string folder = MachineDriverFolder();
    // MachineDriverFolder passes no drivers path, so with LIBGL_DRIVERS_PATH set its answer could
    // differ from the folder really used.
    if (folder.empty() || std::getenv("LIBGL_DRIVERS_PATH") != nullptr) {
        GTEST_SKIP() << "no Mesa EGL here, or its drivers are elsewhere";
    }
    const std::string preloaded = folder + "/swrast_dri.so";
    struct stat first {};
    if (::stat(preloaded.c_str(), &first) != 0) {
        GTEST_SKIP() << "no " << preloaded;
    }
    // Another name of the same file, as the driver for a GPU would be.
    std::string other;
    for (const char* name : {"kms_swrast_dri.so", "radeonsi_dri.so", "iris_dri.so"}) {
        struct stat found {};
        const std::string candidate = folder + "/" + name;
        // The same inode on the same device means one file under two names. stat follows symbolic
        // links, so links of either kind count; an inode number alone is unique only within its
        // device.
        if (::stat(candidate.c_str(), &found) == 0 && found.st_ino == first.st_ino &&
            found.st_dev == first.st_dev) {
            other = candidate;
            break;
        }
    }
    if (other.empty()) {
        GTEST_SKIP() << "the drivers here are separate files";
    }
    GlDriverPreload::Run();
    // RTLD_NOLOAD loads nothing: it gives a handle only when the object is already in the process,
    // and null otherwise. The loader recognises the file behind a different name, which is what
    // makes opening it ahead useful.
    EXPECT_NE(dlopen(other.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr)
        << other << " should be the object opened ahead";
}

}  // namespace
}  // namespace engine
