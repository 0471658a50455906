// Buttons: accepted clicks raise the click event.
#include "engine/ui/Button.h"

namespace engine {

void Button::DescribeFields(ComponentFields<Button>& fields) {
    DescribeSelectableFields(fields);
}

void Button::Press() {
    if (IsInteractable()) {
        onClick.Emit();
    }
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

MB_REGISTER_COMPONENT(Button, &Button::DescribeFields);

}  // namespace engine
