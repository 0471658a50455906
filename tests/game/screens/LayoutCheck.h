// Looks at what is on screen now as a player would and lists what is wrong with its layout:
// a text that does not fit its box, a button label that runs to the button's edge or lies under
// one of its icons, two controls that overlap, and a control whose press another object takes.
//
// Design. Everything is measured in screen pixels. A control is any active, interactable
// Selectable (buttons, toggles, sliders); its visible box is its rectangle cut by the masks
// above it. A control is reachable when the UI raycast at the centre of its visible box ends at
// the control itself (the nearest press handler from the hit object up). Another object may
// rightly take that press only when it belongs to an open popup the control is not part of, is
// the popup block layer, or lies under a full-screen layer that takes the pointer (a board over
// the world screen) the control is not part of: a modal layer covers whatever lies below it.
// Overlaps are looked for between reachable controls only, so a page hidden behind a popup is not
// compared with it. Texts are set with the font at their own size and wrapped at their box width,
// as the renderer does; a text overflows when its widest line is wider than the box or its lines
// are taller.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace screens_test {

struct LayoutCheckOptions {
    /// Pixels two controls may share before they count as overlapping (anti-aliased edges).
    float overlapTolerance = 2;
    /// Least space between a button's label and the button's left and right edges, as a part of
    /// the button's height (the rounded ends and the rim of a button take about this much).
    float labelMargin = 0.15f;
};

/// Every fault on screen, one line each naming the objects ("text 'A/B' ..."); empty when none.
[[nodiscard]] std::vector<std::string> CheckLayout(engine::Engine& engine,
                                                   const LayoutCheckOptions& options = {});

}  // namespace screens_test
