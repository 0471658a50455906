// One cell of the tank grid: holds at most one tank holder, snaps it into place, restarts its
// attack, and passes the holder's press, drag and drop on to the grid controller.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"

namespace engine {
class Transform;
}
class MyTankParent;

class TankBlock : public engine::Component {
  public:
    enum class E_TANKBLOCK_STATE : std::int32_t {
        E_EMPTY = 0,
        E_FULL = 1,
        E_COMBIANTION = 2,  // declared; never entered
        E_UPGRADE = 3,      // passes on to E_FULL in the same call
        E_LOCK = 4,         // declared; never entered
    };

    engine::Action<MyTankParent*> Del_TankSelected;
    engine::Action<engine::Transform*, MyTankParent*> Del_MoveNearestPlaceStart;
    engine::Action<TankBlock*> Del_MoveNearestPlaceFinish;

    [[nodiscard]] E_TANKBLOCK_STATE tankblockState() const { return _tankblockState; }
    [[nodiscard]] MyTankParent* myTank() const { return _myTank; }
    [[nodiscard]] int row() const { return _row; }
    [[nodiscard]] int column() const { return _column; }

    /// Stores the cell's place and empties it.
    void Init(int n_column, int n_row);
    /// The holder becomes this cell's tank (its received buffs emptied, the cell full).
    void InputTank(MyTankParent* tempTank);
    /// Empties the cell when it holds a tank.
    void OutputTank(bool bResetGame);
    /// The cell's tank was merged into: one level up, then full again.
    void UpgradeTanksPlace();
    /// Snaps the holder to the cell's centre and restarts its attack cycle.
    void RefreshPlace();
    /// Hands the neighbour list to the cell tank's buff callback.
    void SendAroundTankBloackInfo(const std::vector<TankBlock*>& aroundBlockList);
    void SetTankBlockState(E_TANKBLOCK_STATE state, bool bReset);

    // The holder's events while the cell is full.
    void OnEventTankMoveStart();
    void OnEventTankMoveFinish(bool bIIlegalPosition);
    void OnEventTankSelected(MyTankParent* tank);

  private:
    /// Hides every bullet parented to this cell.
    void HideCellBullets();

    E_TANKBLOCK_STATE _tankblockState = E_TANKBLOCK_STATE::E_EMPTY;
    MyTankParent* _myTank = nullptr;
    int _row = 0;
    int _column = 0;
};
