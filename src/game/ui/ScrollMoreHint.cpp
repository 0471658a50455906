/*
 * Polls the list each frame and switches the sign object to match whether content remains below,
 * touching it only when the answer changes.
 */
#include "game/ui/ScrollMoreHint.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"

MB_REGISTER_COMPONENT(ScrollMoreHint, &ScrollMoreHint::DescribeFields);

void ScrollMoreHint::DescribeFields(engine::ComponentFields<ScrollMoreHint>& fields) {
    fields.Add("scroll", &ScrollMoreHint::scroll).Add("hint", &ScrollMoreHint::hint);
}

bool ScrollMoreHint::MoreBelow() const {
    if (scroll == nullptr || scroll->Content() == nullptr) {
        return false;
    }
    // Without a separate viewport, the scroll view's own rectangle is the visible area.
    const engine::LayoutRect* view = scroll->Viewport() != nullptr
                                         ? scroll->Viewport()
                                         : engine::LayoutRect::Of(scroll->GetObject());
    if (view == nullptr) {
        return false;
    }
    // A few units of slack: a list that only just does not fit needs no sign.
    constexpr float kSlack = 4;
    // Both conditions must hold: a 600-unit view needs content taller than 604, and the vertical
    // position, which falls towards 0 at the end, must still exceed 0.01.
    return scroll->Content()->Size().y > view->Size().y + kSlack &&
           scroll->NormalizedPosition().y > 0.01f;
}

void ScrollMoreHint::Update() {
    if (hint != nullptr) {
        const bool shown = MoreBelow();
        if (hint->ActiveSelf() != shown) {
            hint->SetActive(shown);
        }
    }
}
