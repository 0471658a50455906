// The fuzz targets' check of what a reader promises for any input.
#pragma once

#include <cstdlib>

namespace fuzz {

/// Stops the run when a promise is broken, so libFuzzer keeps the input that broke it.
inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace fuzz
