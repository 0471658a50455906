// Toggles: flipping on click, group rules and the on-state graphic.
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::DescribeFields(ComponentFields<Toggle>& fields) {
    DescribeSelectableFields(fields);
    // The file's group goes into _fileGroup, not _group: a set _group means the toggle is also in
    // that group's list, and only SetGroup does both.
    fields.Add("isOn", &Toggle::_isOn)
        .Add("group", &Toggle::_fileGroup)
        .Add("graphic", &Toggle::_graphic);
}

Toggle::~Toggle() {
    if (_group != nullptr) {
        // Takes the pointer to this toggle out of the group's list before it dangles. The group's
        // destructor does the reverse by clearing _group.
        _group->Leave(this);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool sendCallback) {
    if (_isOn == on) {
        return;
    }
    // The group's rules hold only while both sides are active and enabled, and are suspended while
    // SetAllTogglesOff runs.
    const bool inGroup = _group != nullptr && _group->IsActiveAndEnabled() &&
                         IsActiveAndEnabled() && !_group->_switchingAllOff;
    if (!on && inGroup && !_group->AllowSwitchOff()) {
        bool anotherOn = false;
        // This toggle is still on and may be in the list itself, so only a different one counts as
        // a reason to let it go off.
        for (const Toggle* other : _group->ActiveToggles()) {
            anotherOn = anotherOn || other != this;
        }
        if (!anotherOn) {
            return;  // the group keeps one toggle on
        }
    }
    // Must come before NotifyToggleOn: each of the others is switched off through Set, which
    // refuses unless it finds another toggle on, and that one is this toggle. The others' events
    // therefore come before this one's.
    _isOn = on;
    if (on && inGroup) {
        _group->NotifyToggleOn(this, sendCallback);
    }
    UpdateGraphic();
    if (sendCallback) {
        onValueChanged.Emit(_isOn);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group == group) {
        return;
    }
    if (_group != nullptr) {
        _group->Leave(this);
    }
    _group = group;
    if (group != nullptr) {
        // Joined before the notification for the same reason: the others may only go off once the
        // group can see this toggle as on.
        group->Join(this);
        if (_isOn && IsActiveAndEnabled() && group->IsActiveAndEnabled()) {
            group->NotifyToggleOn(this, true);
        }
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

void Toggle::Awake() {
    if (_fileGroup != nullptr) {
        SetGroup(_fileGroup);
        _fileGroup = nullptr;
    }
}

void Toggle::OnEnable() {
    // A toggle that was already on when it becomes enabled takes over from whichever one was on in
    // the group.
    if (_group != nullptr && _isOn && _group->IsActiveAndEnabled()) {
        _group->NotifyToggleOn(this, true);
    }
    // A state loaded from a file never went through Set, so the graphic is matched to it here.
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (_graphic != nullptr) {
        _graphic->SetEnabled(_isOn);
    }
}

MB_REGISTER_COMPONENT(Toggle, &Toggle::DescribeFields);

}  // namespace engine
