// The local push provider's deferred reports.
#include "engine/platform/PushServiceLocal.h"

#include <openssl/rand.h>

#include <array>
#include <utility>

namespace engine {
namespace {

// Plays the push service inside the process: checks and messages are queued on the frame hook and
// reach whichever handlers are set when they run. The queued work uses this object, which must
// still exist then. A token is 32 random bytes as 64 hex digits, or empty when RAND_bytes fails.
std::string RandomToken() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        token.push_back(kHex[byte >> 4]);
        token.push_back(kHex[byte & 0xf]);
    }
    return token;
}

}  // namespace

void PushServiceLocal::SetHandlers(TokenHandler onToken, MessageHandler onMessage) {
    _onToken = std::move(onToken);
    _onMessage = std::move(onMessage);
}

void PushServiceLocal::CheckDependencies(CheckDone done) {
    _hook.Later([this, done = std::move(done)] {
        // Read when the report runs, so a change made after CheckDependencies still counts.
        if (!_available) {
            if (done) {
                done(false, PushApp{}, "the push service's prerequisites are not met");
            }
            return;
        }
        if (done) {
            done(true, PushApp{kAppName}, {});
        }
        if (_registerOnInit) {
            _hook.Later([this] {
                // Later checks report the same token again; after a failed draw it is still empty,
                // so the next check tries anew.
                if (_token.empty()) {
                    _token = RandomToken();
                }
                if (_onToken && !_token.empty()) {
                    _onToken(_token);
                }
            });
        }
    });
}

void PushServiceLocal::Deliver(PushMessage message) {
    _hook.Later([this, message = std::move(message)] {
        if (_onMessage) {
            _onMessage(message);
        }
    });
}

}  // namespace engine
