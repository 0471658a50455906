// The server's answer to a login.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/text/JsonRecord.h"

// Holds the values of one login answer and ties each member to its JSON key in a compile-time
// table of member pointers.
class WebResponse_login {
  public:
    /// An E_WebRequestResult value.
    std::int32_t result = 0;
    std::string user_key;
    std::string msg;
    std::string update_url;
    std::string popup_url;

    // A default-made object has result 0 and empty strings, so these values alone do not show that
    // an answer was read; WebController holds its last answer in an optional for that.
    static constexpr auto JsonFields() {
        return std::make_tuple(engine::JsonField("result", &WebResponse_login::result),
                               engine::JsonField("user_key", &WebResponse_login::user_key),
                               engine::JsonField("msg", &WebResponse_login::msg),
                               engine::JsonField("update_url", &WebResponse_login::update_url),
                               engine::JsonField("popup_url", &WebResponse_login::popup_url));
    }
};
