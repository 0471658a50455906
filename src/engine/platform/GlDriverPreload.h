// Opens Mesa's EGL library and its driver file ahead of the window, on the thread that loads
// SDL, so that SDL's GL start on the main thread finds them mapped and relocated.
//
// Mesa's drivers are one file (the "megadriver", LLVM linked in) under the names of every
// driver it serves, hard links of each other: relocating it is most of what starting GL costs on
// the main thread (~20 ms). The dynamic loader knows a file it has loaded by its device and
// inode, so once swrast_dri.so is open, the driver Mesa picks later under whatever name is the
// same object. Where the drivers are separate files, or none are found, nothing is lost but the
// work of the thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class GlDriverPreload {
  public:
    /// Opens libEGL, Mesa's EGL vendor library and the driver file, keeping them open for the
    /// run. Quietly does nothing for what is not there.
    static void Run();
    /// The folder Mesa loads its drivers from: the first folder of `driversPath`
    /// (LIBGL_DRIVERS_PATH) when set, else the "dri" folder beside `vendorLibrary`.
    [[nodiscard]] static std::optional<std::filesystem::path> DriverFolder(
        const char* driversPath, const std::filesystem::path& vendorLibrary);
};

}  // namespace engine
