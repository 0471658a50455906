// The interface texts and short warnings the shop and the fuel shop show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Action.h"
#include "game/data/E_LocalizeKey.h"

namespace ShopWarning {

/// The English text of `key`; empty when the tables are not loaded (logged).
[[nodiscard]] std::string Text(E_LocalizeKey key);
/// The English text filed under `key`; empty when the tables are not loaded (logged).
[[nodiscard]] std::string Text(std::string_view key);
/// A two-second warning with the text of `key`; nothing when a warning is already showing.
void Show(E_LocalizeKey key);
/// Asks "Buy `what` for `gems` gems?" with Yes and No; `buy` runs on Yes only. Every purchase
/// paid in gems goes through here first, so one stray tap never spends them. Without a popup
/// controller nothing is bought (logged).
void ConfirmGems(const std::string& what, std::int64_t gems, engine::Action<> buy);

}  // namespace ShopWarning
