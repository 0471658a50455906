// An on/off control: a click flips it while it is interactable; every change raises
// onValueChanged with the new state; in a group, turning it on turns the others off.
#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
  public:
    /// The fields scene files may set: "interactable", "isOn", "group" (an object with a
    /// ToggleGroup), "graphic" (an object with a graphic shown while the toggle is on).
    static void DescribeFields(ComponentFields<Toggle>& fields);

    Toggle() = default;
    ~Toggle() override;

    /// Raised with the new state on every change (not for changes without notification).
    Signal<bool> onValueChanged;

    [[nodiscard]] bool IsOn() const { return _isOn; }
    /// Changes the state and raises onValueChanged. Turning off the only toggle that is on in
    /// a group that must keep one on is refused (nothing changes, nothing is raised).
    void SetIsOn(bool on);
    /// The same without raising onValueChanged (the group's other toggles are not told either).
    void SetIsOnWithoutNotify(bool on);

    [[nodiscard]] ToggleGroup* Group() const { return _group; }
    /// Moves the toggle into `group` (nullptr: none). If it is on, the group's others go off.
    void SetGroup(ToggleGroup* group);

    /// The graphic enabled while the toggle is on (a check mark), or nullptr.
    [[nodiscard]] Graphic* GetGraphic() const { return _graphic; }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& data) override;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    friend class ToggleGroup;

    void Set(bool on, bool sendCallback);
    void UpdateGraphic();

    bool _isOn = false;
    ToggleGroup* _fileGroup = nullptr;  // set by a scene file, joined in Awake
    ToggleGroup* _group = nullptr;
    Graphic* _graphic = nullptr;
};

}  // namespace engine
