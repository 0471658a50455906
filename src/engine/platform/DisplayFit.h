// Choosing the window size on a desktop: the 1080 x 1920 portrait design shrunk by a whole
// factor (1/2, 1/3, ...) until it fits the screen, so pictures scale cleanly.
#pragma once

namespace engine {

struct DisplaySize {
    int width = 0;
    int height = 0;

    constexpr bool operator==(const DisplaySize&) const = default;
};

class DisplayFit {
  public:
    static constexpr DisplaySize kDesign{1080, 1920};
    /// Room left for the window's title bar and borders, in pixels.
    static constexpr int kDecorationHeight = 48;
    /// The size used when the screen size is unknown.
    static constexpr DisplaySize kFallback{540, 960};

    /// The largest of design / n (n = 1, 2, ... 8) that fits inside `usable` (the screen's area
    /// without panels) less the decoration height; past 1/8 the design is scaled to fit exactly,
    /// keeping its aspect. An unknown or empty `usable` (a side <= 0) gives kFallback.
    [[nodiscard]] static DisplaySize WindowSize(DisplaySize usable, DisplaySize design = kDesign);
};

}  // namespace engine
