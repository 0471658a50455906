// Toggle groups: membership, one toggle on at a time, and the valid state.
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::DescribeFields(ComponentFields<ToggleGroup>& fields) {
    fields.Add("allowSwitchOff", &ToggleGroup::_allowSwitchOff);
}

ToggleGroup::~ToggleGroup() {
    for (Toggle* toggle : _toggles) {
        // Clears the pointer directly instead of calling SetGroup, which would call Leave and
        // change _toggles during this loop.
        toggle->_group = nullptr;
    }
}

void ToggleGroup::SetAllowSwitchOff(bool allow) {
    _allowSwitchOff = allow;
    // Only the stricter rule can make the present state invalid; allowing switch-off needs no
    // check.
    if (!allow) {
        EnsureValidState();
    }
}

bool ToggleGroup::TakesPart(const Toggle& toggle) const {
    return toggle.IsActiveAndEnabled() && !toggle.IsDestroyed();
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(),
                       [this](const Toggle* t) { return t->IsOn() && TakesPart(*t); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* toggle : _toggles) {
        if (toggle->IsOn() && TakesPart(*toggle)) {
            on.push_back(toggle);
        }
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // While this is set, Toggle::Set skips the group's rules, so even the last toggle goes off.
    // The group may then have none on until EnsureValidState runs again.
    _switchingAllOff = true;
    const std::vector<Toggle*> toggles = _toggles;  // callbacks may change the group
    for (Toggle* toggle : toggles) {
        // Looks for the pointer in the current list before using it, since an earlier callback may
        // have removed or destroyed that toggle.
        if (std::find(_toggles.begin(), _toggles.end(), toggle) != _toggles.end()) {
            toggle->Set(false, sendCallback);
        }
    }
    _switchingAllOff = false;
}

void ToggleGroup::EnsureValidState() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    if (!_allowSwitchOff && !AnyTogglesOn()) {
        for (Toggle* toggle : _toggles) {
            if (TakesPart(*toggle)) {
                toggle->Set(true, true);
                // Leaving right after Set matters: its callbacks may change _toggles, which would
                // make the loop's iterators invalid.
                break;
            }
        }
    }
    const std::vector<Toggle*> on = ActiveToggles();
    // Starts at 1 to keep the first in joining order: with A, C and D on, C and D go off. Set does
    // not refuse them, because A is still on.
    for (std::size_t i = 1; i < on.size(); ++i) {
        on[i]->Set(false, true);
    }
}

void ToggleGroup::OnEnable() {
    EnsureValidState();
}

void ToggleGroup::Start() {
    // Checks again for toggles that joined after OnEnable ran.
    EnsureValidState();
}

void ToggleGroup::Join(Toggle* toggle) {
    // Keeps each toggle in the list once, so joining twice neither repeats it nor changes its
    // place in the order.
    if (std::find(_toggles.begin(), _toggles.end(), toggle) == _toggles.end()) {
        _toggles.push_back(toggle);
    }
}

void ToggleGroup::Leave(Toggle* toggle) {
    // Changes the list only. The caller sets the toggle's _group, and the rest of the group is not
    // checked again.
    std::erase(_toggles, toggle);
}

// The toggle passed in must already be on and in the list, or the last of the others would refuse
// to go off. Toggles that do not take part keep their state. The same sendCallback is passed on,
// so a silent change stays silent for the whole group.
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    const std::vector<Toggle*> toggles = _toggles;  // callbacks may change the group
    for (Toggle* other : toggles) {
        if (other != toggle && other->IsOn() && TakesPart(*other) &&
            std::find(_toggles.begin(), _toggles.end(), other) != _toggles.end()) {
            other->Set(false, sendCallback);
        }
    }
}

MB_REGISTER_COMPONENT(ToggleGroup, &ToggleGroup::DescribeFields);

}  // namespace engine
