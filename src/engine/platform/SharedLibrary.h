// Shared libraries opened at run time by their sonames, for what only some runs need (SDL for a
// window or the sound device, libcurl for HTTPS): opening one, looking up its functions, and
// loading a table of them once for the whole run.
#pragma once

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace engine::shared_library {

/// The library `soname`, opened for the rest of the run (threads it starts may outlive any one
/// user); nullptr with the reason in `error`.
inline void* Open(const char* soname, std::string& error) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = std::string(soname) + " could not be loaded (" + (reason ? reason : "?") + ")";
    }
    return library;
}

/// Points `function` at the symbol `name` of `library` (opened as `soname`); false with the
/// reason in `error` when it has none.
template <typename Function>
bool Find(void* library, const char* soname, const char* name, Function& function,
          std::string& error) {
    void* found = dlsym(library, name);
    if (found == nullptr) {
        error = std::string(soname) + " has no " + name;
        return false;
    }
    function = reinterpret_cast<Function>(found);
    return true;
}

/// The table of functions `load` fills, loaded on the first call from any thread and kept to
/// the end of the run; nullptr when it failed, with the reason (the same every call) in `error`.
template <typename Library>
const Library* LoadOnce(bool (*load)(Library&, std::string&), std::string& error) {
    static Library library;
    static std::string failure;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [load] { loaded = load(library, failure); });
    error = failure;
    return loaded ? &library : nullptr;
}

}  // namespace engine::shared_library
