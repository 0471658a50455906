// Window size selection for desktop screens.
#include "engine/platform/DisplayFit.h"

#include <algorithm>

namespace engine {

// Tries whole divisors from 1 to 8 and takes the first that fits, then falls back to a fractional
// scale; a design with a side of 0 or less becomes kDesign.
DisplaySize DisplayFit::WindowSize(DisplaySize usable, DisplaySize design) {
    if (design.width <= 0 || design.height <= 0) {
        design = kDesign;
    }
    const int roomWidth = usable.width;
    const int roomHeight = usable.height - kDecorationHeight;
    if (roomWidth <= 0 || roomHeight <= 0) {
        return kFallback;
    }
    // For 1920 x 1080 the room is 1920 x 1032: divisor 1 is too tall, divisor 2 gives 540 x 960.
    for (int divisor = 1; divisor <= 8; ++divisor) {
        const DisplaySize size{design.width / divisor, design.height / divisor};
        if (size.width <= roomWidth && size.height <= roomHeight) {
            return size;
        }
    }
    const double scale = std::min(static_cast<double>(roomWidth) / design.width,
                                  static_cast<double>(roomHeight) / design.height);
    return {std::max(1, static_cast<int>(design.width * scale)),
            std::max(1, static_cast<int>(design.height * scale))};
}

}  // namespace engine
