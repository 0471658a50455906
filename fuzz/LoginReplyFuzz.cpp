// Fuzzes the reading of the server's login answer (Base64 of AES-encrypted JSON). The first
// byte picks the form: the rest as the answer's body itself, or as a JSON text the server
// encrypted with the key (so that mutations reach the JSON reader behind the cipher). Any body
// is read or refused without a crash; an encrypted text is read exactly when it is a login
// answer, and the answer read is the one it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Settings.h"
#include "engine/text/JsonRecord.h"
#include "engine/text/Utf.h"
#include "game/app/WebController.h"
#include "game/app/WebResponse_login.h"
#include "support/FuzzCheck.h"

namespace {

using fuzz::Check;

struct World {
    World() {
        settings.Set("server_key", "fuzz-server-key!");
        engine::Settings::SetInstance(&settings);
        web = engine::SceneObject::Create("WebController")->AddComponent<WebController>();
    }
    engine::Settings settings;
    engine::Engine engine;
    WebController* web = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    static World* const world = new World();
    if (size == 0) {
        return 0;
    }
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    WebController& web = *world->web;
    if ((data[0] & 1) == 0) {
        (void)web.ReadLoginAnswer(body);
        (void)web.AESDecrypte256(body);
        return 0;
    }
    // As the server would send it: the text encrypted with the key.
    const std::string answer = web.AESEncrypt256(body);
    Check(!answer.empty());
    const auto decrypted = web.AESDecrypte256(answer);
    Check(decrypted.has_value());
    const std::string text = engine::Utf16ToUtf8(engine::Utf8ToUtf16(body));
    Check(*decrypted == text);
    WebResponse_login expected;
    const bool isAnswer = engine::FromJson(text, expected, "fuzz");
    Check(web.ReadLoginAnswer(answer) == isAnswer);
    if (isAnswer) {
        const auto& read = web.LastLoginResponse();
        Check(read.has_value() && read->result == expected.result &&
              read->user_key == expected.user_key && read->msg == expected.msg &&
              read->update_url == expected.update_url && read->popup_url == expected.popup_url);
    }
    return 0;
}
