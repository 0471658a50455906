// The result codes of the server's answers.
#pragma once

#include <cstdint>

enum class E_WebRequestResult : std::int32_t {
    WRR_SUCCESS = 100,
    WRR_SERVER_CHECK_DISCONNECT = 200,
    WRR_DISCONNECT = 201,
    WRR_UPDATE = 300,
    WRR_UPDATE_DISCONNECT = 301,
};
