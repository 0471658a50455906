// Which buttons a Popup_Common shows.
#pragma once

#include <cstdint>

enum class eCommonPopupType : std::int32_t {
    YesNoClose = 0,
    YesClose = 1,
    YesNo = 2,
    Yes = 3,
    Close = 4,
};
