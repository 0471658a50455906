// The web build has no OpenSSL: random identifiers come from the browser's
// crypto.getRandomValues, which Emscripten's getentropy() reads.
#pragma once

#include <unistd.h>

#include <cstddef>

/// 1 when `count` random bytes were written to `bytes`, as OpenSSL's RAND_bytes answers.
inline int RAND_bytes(unsigned char* bytes, int count) {
    // getentropy hands out at most 256 bytes a call.
    for (int done = 0; done < count;) {
        const int part = count - done < 256 ? count - done : 256;
        if (getentropy(bytes + done, static_cast<std::size_t>(part)) != 0) {
            return 0;
        }
        done += part;
    }
    return 1;
}
