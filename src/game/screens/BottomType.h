// The three pages of the world screen's bottom bar.
#pragma once

#include <cstdint>

enum class BottomType : std::int32_t { eShop = 0, eInven = 1, eWorld = 2, max = 3 };
