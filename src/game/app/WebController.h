// The server login: builds the request, sends it encrypted over HTTPS from a frame task and
// reads the encrypted answer. Lives across scene changes as WebController::instance.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/platform/HttpsRequest.h"
#include "game/app/WebResponse_login.h"

// Wire format: the JSON text is encrypted with AES-CBC and PKCS #7 padding, the key and the
// initialisation vector both being the first 16 bytes of the key text (zero-filled when it is
// shorter), and travels as Base64 in the POST body under the content type "application/json";
// the answer comes back the same way. The server address, the key text and the user key are
// settings ("server_url", "server_key", "user_key"); without them nothing is sent. None of them,
// nor the device identifier or any body, is ever logged.
class WebController : public engine::Component {
  public:
    static inline WebController* instance = nullptr;

    std::string test;

    ~WebController() override;

    /// Sends the login request and reads the answer in the "WebRequestData" frame task. Logs and
    /// sends nothing when the server is not configured.
    void WebRequest_Login();
    /// The Base64 text of the encrypted UTF-8 bytes of `textToEncrypt`; empty (logged) only
    /// when the cipher itself fails.
    [[nodiscard]] std::string AESEncrypt256(const std::string& textToEncrypt) const;
    /// The UTF-8 text that the Base64 `textToDecrypt` encrypts (ill-formed UTF-8 as U+FFFD);
    /// nullopt (one line naming the failure, never the text) when it is not Base64 or does not
    /// decrypt with the key.
    [[nodiscard]] std::optional<std::string> AESDecrypte256(const std::string& textToDecrypt) const;
    /// Frame task: POSTs the encrypted `strPostData` ("." when absent) to `strURL` and hands the
    /// answer's body to `strResponse`. A failure or a status other than 2xx logs one line and
    /// ends the task without calling it.
    engine::FrameTask WebRequestData(std::string strURL, std::optional<std::string> strPostData,
                                     std::function<void(const std::string&)> strResponse);

    /// Reads the body of the server's answer to a login (Base64 of the encrypted JSON) into
    /// LastLoginResponse; false (one line, the last answer kept) when it does not decrypt or
    /// is not a login answer.
    bool ReadLoginAnswer(const std::string& answer);

    /// The last login answer read (the game does nothing more with it).
    [[nodiscard]] const std::optional<WebResponse_login>& LastLoginResponse() const {
        return _lastLoginResponse;
    }

  protected:
    void Awake() override;

  private:
    [[nodiscard]] std::array<std::uint8_t, 16> KeyBytes() const;
    /// Certificate authority file and time-outs from the settings.
    [[nodiscard]] static engine::HttpsRequest RequestFromSettings();

    std::string _postBaseURL;
    std::string _secretKey;
    std::optional<WebResponse_login> _lastLoginResponse;
};
