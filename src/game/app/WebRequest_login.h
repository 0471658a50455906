// The login request as the server reads it: compact JSON, fields in this order.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/text/JsonRecord.h"

// Holds the values of one login request and pairs each member with its JSON key in a single
// compile-time table, with package_version starting at 1 and the strings empty.
class WebRequest_login {
  public:
    std::string user_key;
    std::string language;
    std::string fcm_key;
    std::string android_keys;
    std::string device_serial;
    std::int32_t package_version = 1;

    // A new member stays out of the table until it gets its own entry here. The keys are spelled
    // out as text, so renaming a member does not change its key.
    static constexpr auto JsonFields() {
        return std::make_tuple(
            engine::JsonField("user_key", &WebRequest_login::user_key),
            engine::JsonField("language", &WebRequest_login::language),
            engine::JsonField("fcm_key", &WebRequest_login::fcm_key),
            engine::JsonField("android_keys", &WebRequest_login::android_keys),
            engine::JsonField("device_serial", &WebRequest_login::device_serial),
            engine::JsonField("package_version", &WebRequest_login::package_version));
    }
};
