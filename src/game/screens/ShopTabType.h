// The shop's sections, as the store table's "tap" column names them.
#pragma once

#include <cstdint>

enum class ShopTabType : std::int32_t { none = 0, Daily = 1, Gold = 2, Gem = 3 };
