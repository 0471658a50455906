// The lookup behind every engine service's Instance(): the one installed for the whole process
// (the program's, or a test's for a while), else the current engine's, given to it or made on
// first use; with no engine running, a process-wide one (tools, tests of plain classes).
#pragma once

#include <memory>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

/// `installed` is what the program installed (or nullptr), `make` gives a fresh
/// std::unique_ptr<T> for a new engine, and `withoutEngine` returns the process-wide T.
template <class T, class Make, class WithoutEngine>
T& CurrentService(T* installed, Make&& make, WithoutEngine&& withoutEngine) {
    if (installed != nullptr) {
        return *installed;
    }
    if (!Engine::HasCurrent()) {
        return withoutEngine();
    }
    return Engine::Current().Services().FindOrMake<T>(std::forward<Make>(make));
}

}  // namespace engine
