// Member kNames of the popup kinds, which are also the kNames of their object templates.
#include "game/ui/E_POPUP.h"

#include <array>

namespace {

// Maps popup kinds to names and back by position, so the order here must follow the enum's values,
// which run from 0 without gaps.
constexpr std::array<std::string_view, 18> kNames = {
    "Quit",    "Option", "UserInfo",    "Post",         "Notice",  "Common",
    "Pause",   "Result", "Result_Fail", "Stage",        "Levelup", "FuelShop",
    "Warning", "Inven",  "DailyReward", "CommonReward", "Shop",    "Tutorial"};

}  // namespace

std::string_view NameOf(E_POPUP value) {
    const auto index = static_cast<std::int32_t>(value);
    // The sign is tested first, before the cast to an unsigned index; 17 gives "Tutorial", 18 an
    // empty view.
    return index >= 0 && static_cast<std::size_t>(index) < kNames.size()
               ? kNames[static_cast<std::size_t>(index)]
               : std::string_view();
}

std::optional<E_POPUP> PopupOfName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<E_POPUP>(i);
        }
    }
    return std::nullopt;
}
