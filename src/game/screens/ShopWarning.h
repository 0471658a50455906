// The interface texts and short warnings the shop and the fuel shop show.
#pragma once

#include <string>

#include "game/data/E_LocalizeKey.h"

namespace ShopWarning {

/// The English text of `key`; empty when the tables are not loaded (logged).
[[nodiscard]] std::string Text(E_LocalizeKey key);
/// A two-second warning with the text of `key`; nothing when a warning is already showing.
void Show(E_LocalizeKey key);

}  // namespace ShopWarning
