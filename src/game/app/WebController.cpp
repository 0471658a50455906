// The login request, its encryption and the POST frame task.
#include "game/app/WebController.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Aes.h"
#include "engine/platform/Base64.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpsClient.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/JsonRecord.h"
#include "engine/text/StringFormat.h"
#include "engine/text/Utf.h"
#include "game/app/WebRequest_login.h"

namespace {

// Sends the login request to the configured server and reads the encrypted answer. Awake has to
// run first, because it caches the address pattern and the key that the other methods use.
// WebRequest_Login checks the settings, fills in the request and starts WebRequestData, which
// encrypts the JSON, posts it and waits without blocking the game. A successful answer goes
// through the handler to ReadLoginAnswer, which decrypts and parses it into _lastLoginResponse.
// Failures are logged and end the attempt; there is no retry.
constexpr int kDefaultConnectTimeoutMs = 10'000;
constexpr int kDefaultTotalTimeoutMs = 20'000;

// The address is used as a format pattern: braces in it are text, not placeholders.
std::string EscapeBraces(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        escaped.push_back(c);
        // Doubling is how a format pattern writes a literal brace: "a{b" becomes "a{{b".
        if (c == '{' || c == '}') {
            escaped.push_back(c);
        }
    }
    return escaped;
}

// The endpoint's name for messages: the last part of the path, never the whole address.
std::string EndpointOf(std::string_view url) {
    // The query is cut off first, because a slash inside it would otherwise count as the last one:
    // "v1/login?next=a/b" gives "login", not "b". Without a query, substr takes the whole text.
    const std::size_t query = url.find_first_of("?#");
    url = url.substr(0, query);
    const std::size_t slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    // The span only points into `text` and copies nothing, so the text must outlive it.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

MB_REGISTER_COMPONENT(WebController, [](engine::ComponentFields<WebController>& f) {
    f.Add("test", &WebController::test);
});

WebController::~WebController() {
    // A later Awake may have made another controller the instance; destroying this one must not
    // clear that pointer.
    if (instance == this) {
        instance = nullptr;
    }
}

void WebController::Awake() {
    instance = this;
    GetObject().KeepAcrossSceneChanges();
    const engine::Settings& settings = engine::Settings::Instance();
    std::string base = settings.Get("server_url");
    // Trailing slashes go so that the pattern below joins with exactly one.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    // An empty address stays empty instead of becoming "/{0}", because WebRequest_Login takes an
    // empty pattern as "not configured". The placeholder is added after the escaping, which would
    // otherwise turn it into plain text.
    _postBaseURL = base.empty() ? std::string() : EscapeBraces(base) + "/{0}";
    _secretKey = settings.Get("server_key");
}

void WebController::WebRequest_Login() {
    const engine::Settings& settings = engine::Settings::Instance();
    // Names are collected before anything is reported, so one warning lists all the missing
    // settings, for example "server_url, user_key".
    std::vector<std::string> missing;
    // The address and key tested here are the copies made in Awake, so a change to those settings
    // after that goes unnoticed, while user_key is read afresh.
    if (_postBaseURL.empty()) {
        missing.emplace_back("server_url");
    }
    if (_secretKey.empty()) {
        missing.emplace_back("server_key");
    }
    if (!settings.Has("user_key")) {
        missing.emplace_back("user_key");
    }
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) {
            names += (names.empty() ? "" : ", ") + name;
        }
        engine::Log::Warning("WebController: login not sent: the server is not configured (" +
                             names + " not set)");
        return;
    }

    WebRequest_login request;
    request.user_key = settings.Get("user_key");
    request.language = engine::DeviceInfo::SystemLanguage();
    request.fcm_key = "";
    request.android_keys = engine::DeviceInfo::UniqueIdentifier();
    request.device_serial = engine::DeviceInfo::ModelName();
    request.package_version = 1;

    // Fills {0} with the endpoint name and turns doubled braces back into single ones.
    const std::string url = engine::Format(_postBaseURL, {"login"});
    StartTask("WebRequestData",
              WebRequestData(url, engine::ToJson(request), [this](const std::string& answer) {
                  // The task, and so this handler, ends with the component.
                  (void)ReadLoginAnswer(answer);
              }));
}

bool WebController::ReadLoginAnswer(const std::string& answer) {
    const std::optional<std::string> text = AESDecrypte256(answer);
    if (!text) {
        return false;
    }
    // Parsed into a local first, so an answer that fails to parse leaves the previous
    // _lastLoginResponse intact.
    WebResponse_login response;
    if (!engine::FromJson(*text, response, "WebController: the login answer")) {
        return false;
    }
    _lastLoginResponse = response;
    engine::Log::Info("WebController: the login answer was read");
    return true;
}

std::array<std::uint8_t, 16> WebController::KeyBytes() const {
    std::array<std::uint8_t, 16> key{};
    // The key is always 16 bytes: a setting of 20 characters is cut to its first 16, and one of 10
    // is followed by 6 zero bytes.
    std::copy_n(_secretKey.begin(), std::min(_secretKey.size(), key.size()), key.begin());
    return key;
}

std::string WebController::AESEncrypt256(const std::string& textToEncrypt) const {
    const std::array<std::uint8_t, 16> key = KeyBytes();
    // The same 16 bytes serve as key and as initial vector, and the key length makes this AES-128.
    // AESDecrypte256 must use the same pair, which is why both call KeyBytes.
    const auto cipher = engine::Aes::EncryptCbc(key, key, BytesOf(textToEncrypt));
    if (!cipher) {
        engine::Log::Error("WebController: AESEncrypt256 failed: the cipher refused the text");
        // WebRequestData reads the empty string as a failure and sends nothing.
        return {};
    }
    return engine::Base64::Encode(*cipher);
}

std::optional<std::string> WebController::AESDecrypte256(const std::string& textToDecrypt) const {
    // Undoes AESEncrypt256 in reverse order: Base64 first, then the cipher. Failure is nullopt, so
    // an empty decrypted text still counts as a result.
    const auto cipher = engine::Base64::Decode(textToDecrypt);
    if (!cipher) {
        engine::Log::Warning("WebController: AESDecrypte256 failed: the text is not valid Base64");
        return std::nullopt;
    }
    const std::array<std::uint8_t, 16> key = KeyBytes();
    const auto plain = engine::Aes::DecryptCbc(key, key, *cipher);
    if (!plain) {
        engine::Log::Warning(
            "WebController: AESDecrypte256 failed: the text does not decrypt with the key");
        return std::nullopt;
    }
    // Ill-formed UTF-8 becomes U+FFFD, as a UTF-8 decoder does.
    return engine::Utf16ToUtf8(engine::Utf8ToUtf16(
        std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size())));
}

engine::FrameTask WebController::WebRequestData(
    std::string strURL, std::optional<std::string> strPostData,
    std::function<void(const std::string&)> strResponse) {
    // Taken before strURL is moved into the request, since the later messages need it. The
    // parameters are passed by value because the task outlives the call that started it.
    const std::string endpoint = EndpointOf(strURL);
    // Without post data a single "." is encrypted, so the request still has a body.
    const std::string body = AESEncrypt256(strPostData.value_or("."));
    if (body.empty()) {
        engine::Log::Error("WebController: POST " + endpoint + " not sent: nothing to send");
        co_return;
    }
    engine::HttpsRequest request = RequestFromSettings();
    request.url = std::move(strURL);
    request.contentType = "application/json";
    request.body = body;
    const engine::HttpsCall call = engine::HttpsClient::Instance().Post(std::move(request));
    // The task is suspended until the call has finished; the response is read only after this
    // point.
    co_await call;

    const engine::HttpsResponse& response = call.Response();
    // Transport errors are handled before the status, which only means something once the server
    // has answered.
    if (response.error != engine::HttpsError::None) {
        engine::Log::Warning("WebController: POST " + endpoint +
                             " failed: " + std::string(engine::HttpsErrorName(response.error)) +
                             (response.message.empty() ? "" : " (" + response.message + ")"));
        co_return;
    }
    if (!response.Ok()) {
        engine::Log::Warning("WebController: POST " + endpoint + " was answered with HTTP status " +
                             std::to_string(response.status));
        co_return;
    }
    // Calling an empty std::function would throw, so a caller may leave the handler out.
    if (strResponse) {
        strResponse(response.body);
    }
}

engine::HttpsRequest WebController::RequestFromSettings() {
    const engine::Settings& settings = engine::Settings::Instance();
    engine::HttpsRequest request;
    // Only the connection options are set here; WebRequestData adds address, content type and
    // body. The fallback times are 10 s to connect and 20 s in total.
    request.extraCaFile = settings.Get("server_ca_file");
    request.connectTimeoutMs =
        settings.GetInt("server_connect_timeout_ms", kDefaultConnectTimeoutMs);
    request.totalTimeoutMs = settings.GetInt("server_timeout_ms", kDefaultTotalTimeoutMs);
    return request;
}
