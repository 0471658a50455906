// Shared set-up of the HTTPS tests: the test authorities, a trust file, and running frames
// until something asynchronous has happened.
#pragma once

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/TempFolder.h"
#include "engine/platform/TestCertificate.h"

namespace engine::testing {

/// The authority that signs the test servers' certificates, made once per test program.
inline const TestPki& TrustedPki() {
    static const TestPki pki = MakeTestPki("Merge Brigade Test Authority");
    return pki;
}

/// A second, unrelated authority with its own server certificate for 127.0.0.1.
inline const TestPki& StrangerPki() {
    static const TestPki pki = MakeTestPki("Unknown Authority");
    return pki;
}

/// Writes the certificate of `pki`'s authority to "<name>.pem" in `folder`.
inline std::filesystem::path WriteTrustFile(const TempFolder& folder, const TestPki& pki,
                                            const std::string& name = "trusted") {
    const std::filesystem::path file = folder / (name + ".pem");
    WriteRaw(file, pki.authority.certificatePem);
    return file;
}

/// Runs frames of `step` seconds, with a short real pause after each so that background work
/// can progress, until `done()` holds or `maxFrames` frames have run. Returns done().
template <class Done>
bool RunFramesUntil(Engine& engine, Done done, int maxFrames = 5000, double step = 1.0 / 60.0) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        engine.RunFrame(step);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace engine::testing
