// Member names of the ConstValue enumerations whose names the game shows or looks up.
#include "game/data/ConstValue.h"

namespace {

// Names are found by using the enumeration's value as an array index, so each array must keep its
// enumeration's numeric order, starting at 0. Pick tests for a negative value before converting to
// an unsigned size, and gives an empty view for values out of range.
template <std::size_t N, class E>
std::string_view Pick(const std::array<std::string_view, N>& names, E value) {
    const auto index = static_cast<std::int32_t>(value);
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? names[static_cast<std::size_t>(index)]
               : std::string_view();
}

}  // namespace

// Value 1 gives "WorldScene" and 3 an empty view. The views refer to string literals, so they stay
// valid after the call.
std::string_view ConstValue::NameOf(SCENENAME value) {
    static constexpr std::array<std::string_view, 3> names = {"IntroScene", "WorldScene",
                                                              "MainScene"};
    return Pick(names, value);
}

std::string_view ConstValue::NameOf(SORTLAYER_ORDER value) {
    static constexpr std::array<std::string_view, 6> names = {
        "BgCanvas", "TankCanvas", "DamageTextCanvas", "UICanvas", "TankDragCanvas", "PopupCanvas"};
    return Pick(names, value);
}

std::string_view ConstValue::NameOf(TANK_INFO_TYPE value) {
    static constexpr std::array<std::string_view, 6> names = {"ATTACK", "DISTANCE", "CRITICAL",
                                                              "SPEED",  "ACCURACY", "AREA"};
    return Pick(names, value);
}
