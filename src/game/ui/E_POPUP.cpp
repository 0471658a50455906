// Member names of the popup kinds, which are also the names of their object templates.
#include "game/ui/E_POPUP.h"

#include <array>

std::string_view NameOf(E_POPUP value) {
    static constexpr std::array<std::string_view, 18> names = {
        "Quit",    "Option", "UserInfo",    "Post",         "Notice",  "Common",
        "Pause",   "Result", "Result_Fail", "Stage",        "Levelup", "FuelShop",
        "Warning", "Inven",  "DailyReward", "CommonReward", "Shop",    "Tutorial"};
    const auto index = static_cast<std::int32_t>(value);
    return index >= 0 && static_cast<std::size_t>(index) < names.size()
               ? names[static_cast<std::size_t>(index)]
               : std::string_view();
}
