// dlopen of the GL stack's libraries ahead of SDL's GL start.
#include "engine/platform/GlDriverPreload.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

// Mesa's EGL behind the vendor-neutral libEGL (libglvnd), where it is installed so.
constexpr const char* kEgl = "libEGL.so.1";
constexpr const char* kMesaEgl = "libEGL_mesa.so.0";
// One name of the megadriver; any of them opens the same file.
constexpr const char* kDriver = "swrast_dri.so";

// The file `library` was loaded from; empty when unknown.
std::filesystem::path LoadedFrom(void* library) {
    link_map* map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
        return {};
    }
    return map->l_name;
}

}  // namespace

void GlDriverPreload::Run() {
    // Held to the end of the run, as SDL holds the GL library once it is loaded.
    if (dlopen(kEgl, RTLD_NOW | RTLD_LOCAL) == nullptr) {
        return;
    }
    void* mesa = dlopen(kMesaEgl, RTLD_NOW | RTLD_LOCAL);
    if (mesa == nullptr) {
        return;
    }
    const auto folder = DriverFolder(std::getenv("LIBGL_DRIVERS_PATH"), LoadedFrom(mesa));
    if (!folder) {
        return;
    }
    const std::filesystem::path driver = *folder / kDriver;
    std::error_code error;
    if (std::filesystem::is_regular_file(driver, error)) {
        (void)dlopen(driver.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
}

std::optional<std::filesystem::path> GlDriverPreload::DriverFolder(
    const char* driversPath, const std::filesystem::path& vendorLibrary) {
    if (driversPath != nullptr && *driversPath != '\0') {
        const std::string_view all(driversPath);
        const std::string_view first = all.substr(0, all.find(':'));
        if (!first.empty()) {
            return std::filesystem::path(first);
        }
    }
    if (vendorLibrary.empty() || !vendorLibrary.has_parent_path()) {
        return std::nullopt;
    }
    return vendorLibrary.parent_path() / "dri";
}

}  // namespace engine
