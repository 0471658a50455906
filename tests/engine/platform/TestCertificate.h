// Certificates made in a test with the OpenSSL API: a certificate authority of its own and a
// server certificate it signed for 127.0.0.1, so a local HTTPS server can be trusted or not.
#pragma once

#include <string>

namespace engine::testing {

struct TestCertificate {
    std::string certificatePem;
    std::string privateKeyPem;
};

struct TestPki {
    TestCertificate authority;
    TestCertificate server;  // subject alternative name IP:127.0.0.1, signed by `authority`
};

/// A fresh authority named `authorityName` and a server certificate valid for a day. Throws
/// std::runtime_error when OpenSSL fails (the test cannot go on without one).
[[nodiscard]] TestPki MakeTestPki(const std::string& authorityName);

}  // namespace engine::testing
