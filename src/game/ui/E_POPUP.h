// The kinds of popup; a member's name also names the popup's object template ("Popup_Shop").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class E_POPUP : std::int32_t {
    Quit = 0,
    Option = 1,
    UserInfo = 2,
    Post = 3,
    Notice = 4,
    Common = 5,
    Pause = 6,
    Result = 7,
    Result_Fail = 8,
    Stage = 9,
    Levelup = 10,
    FuelShop = 11,
    Warning = 12,
    Inven = 13,
    DailyReward = 14,
    CommonReward = 15,
    Shop = 16,
    Tutorial = 17,
};

/// The member's name ("Shop"); empty for a value outside the enumeration.
[[nodiscard]] std::string_view NameOf(E_POPUP value);
/// The kind whose member name is `name` ("Shop"); nullopt for any other text.
[[nodiscard]] std::optional<E_POPUP> PopupOfName(std::string_view name);
