// A group of toggles of which at most one is on, or exactly one when switching off is not
// allowed (the default): turning one on turns the others off, and turning the last one off is
// refused. Only toggles enabled on active objects take part.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class ComponentFields;
class Toggle;

class ToggleGroup : public Component {
  public:
    /// The fields scene files may set: "allowSwitchOff".
    static void DescribeFields(ComponentFields<ToggleGroup>& fields);

    ToggleGroup() = default;
    ~ToggleGroup() override;

    /// Default false: one toggle stays on.
    [[nodiscard]] bool AllowSwitchOff() const { return _allowSwitchOff; }
    /// Turning it off makes the group valid again at once (a toggle is turned on if none is).
    void SetAllowSwitchOff(bool allow);

    /// True when a taking-part toggle is on.
    [[nodiscard]] bool AnyTogglesOn() const;
    /// The taking-part toggles that are on, in joining order.
    [[nodiscard]] std::vector<Toggle*> ActiveToggles() const;
    /// Every toggle that has this group, taking part or not, in joining order.
    [[nodiscard]] const std::vector<Toggle*>& Toggles() const { return _toggles; }
    /// Turns every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool sendCallback = true);
    /// Turns a toggle on when none is and switching off is not allowed; when several are on,
    /// keeps the first.
    void EnsureValidState();

  protected:
    void OnEnable() override;
    void Start() override;

  private:
    friend class Toggle;

    void Join(Toggle* toggle);
    void Leave(Toggle* toggle);
    /// `toggle` was turned on: the others go off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback);
    [[nodiscard]] bool TakesPart(const Toggle& toggle) const;

    bool _allowSwitchOff = false;
    bool _switchingAllOff = false;
    std::vector<Toggle*> _toggles;
};

}  // namespace engine
