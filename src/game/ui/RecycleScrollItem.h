// The base of a recycling list's cell: it knows its list and the entry it shows, and fills
// itself from that entry.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace CustomUI {

class RecycleScroll;
class CustomScrollRect;

class RecycleScrollItem : public engine::Component {
  public:
    enum class STATETYPE { ENTERTOP = 0, ENTERBOTTOM = 1, JUSTENTER = 2, TURNOFF = 3 };

    /// Adds a component of the registered cell class `compo` to `target` (or takes the one it
    /// already has) and returns it; nullptr (logged) when `compo` names no cell class.
    static RecycleScrollItem* Spawn(const std::string& compo, engine::SceneObject& target);

    /// Keeps its transform and list, records its own size, then runs the cell's own Init().
    void Init(RecycleScroll* scroll, CustomScrollRect* uiScrollView, int index);
    /// Fills the cell from its entry when that entry exists (true); otherwise false, and with
    /// `isSetActive` an active cell is switched off. With `isSetActive` a filled cell is
    /// switched on.
    bool UpdateData(bool isSetActive);
    /// Sets the entry, then UpdateData.
    bool SetIndexAndUpdateData(int index, bool isSetActive);
    /// The local (or world) position, then OnUpdatePosition.
    void SetPosition(engine::Vec3 position, bool isLocal);

    /// Called after each SetPosition; nothing by default.
    virtual void OnUpdatePosition() {}
    /// The cell's own size (canvas units); also kept as its view size.
    virtual engine::Vec2 GetScrollitemSize();
    /// The cell's one-time set-up.
    virtual void Init() = 0;
    /// Whether `index` denotes an entry.
    [[nodiscard]] virtual bool IsInData(int index) = 0;
    /// Fills the cell from indexOfData().
    virtual void OnUpdateData() = 0;
    /// Keeps the size of the cell's box trigger area, or (1, 1) without one.
    virtual void UpdateColliderSize();

    /// The entry shown, -1 when none.
    [[nodiscard]] int indexOfData() const { return _indexOfData; }
    void SetIndexOfData(int index) { _indexOfData = index; }
    /// The cell's size as last recorded (canvas units).
    [[nodiscard]] engine::Vec2 originViewSize() const { return _originViewSize; }
    [[nodiscard]] engine::Vec2 colliderSize() const { return _colliderSize; }
    [[nodiscard]] RecycleScroll* scroll() const { return _scroll; }

    /// Whether the cell is switched on (it shows an entry).
    bool active = false;

  protected:
    STATETYPE _curStateType = STATETYPE::TURNOFF;
    STATETYPE _beforeStateType = STATETYPE::TURNOFF;
    engine::Transform* _transform = nullptr;
    RecycleScroll* _scroll = nullptr;
    engine::Vec2 _colliderSize;
    engine::Vec2 _originViewSize;
    int _indexOfData = -1;
};

}  // namespace CustomUI
