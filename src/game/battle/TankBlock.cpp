// One grid cell: its state changes and the holder events it forwards to the grid controller.
#include "game/battle/TankBlock.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/MyTankParent.h"
#include "game/combat/MyBullet.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"

// Drives a grid cell through its states and relays the holder's pointer events to the grid
// controller. InputTank, OutputTank and UpgradeTanksPlace all end in SetTankBlockState, where the
// side effects live: filling binds the holder's callbacks and snaps it into place, emptying
// releases bullets and buffs and forgets the holder. A drag changes no state here; the cell keeps
// its holder while the controller decides.
MB_REGISTER_COMPONENT(TankBlock);

void TankBlock::Init(int n_column, int n_row) {
    _column = n_column;
    _row = n_row;
    // Goes through the state change instead of setting the field, so a holder still in the cell is
    // released as well.
    SetTankBlockState(E_TANKBLOCK_STATE::E_EMPTY, false);
}

void TankBlock::InputTank(MyTankParent* tempTank) {
    _myTank = tempTank;
    if (_myTank == nullptr) {
        return;
    }
    if (MyTank* body = _myTank->myTankBody()) {
        // Cleared before the state change, which ends in TankReady, so the attack cycle starts
        // without buffs received earlier.
        body->dic_Buff.clear();
    }
    SetTankBlockState(E_TANKBLOCK_STATE::E_FULL, false);
}

void TankBlock::OutputTank(bool bResetGame) {
    // Emptying drops the holder, so a second call does nothing.
    if (_myTank != nullptr) {
        SetTankBlockState(E_TANKBLOCK_STATE::E_EMPTY, bResetGame);
    }
}

void TankBlock::UpgradeTanksPlace() {
    if (_myTank != nullptr) {
        SetTankBlockState(E_TANKBLOCK_STATE::E_UPGRADE, false);
    }
}

void TankBlock::RefreshPlace() {
    if (_myTank == nullptr) {
        return;
    }
    engine::Transform& holder = _myTank->GetTransform();
    // The parent is set first: local zero is the cell's centre only once the holder is the cell's
    // child.
    holder.SetParent(&GetTransform(), false);
    holder.SetLocalPosition({0, 0, 0});
    if (MyTank* body = _myTank->myTankBody()) {
        body->TankReady();
    }
}

void TankBlock::SendAroundTankBloackInfo(const std::vector<TankBlock*>& aroundBlockList) {
    MyTank* body = _myTank != nullptr ? _myTank->myTankBody() : nullptr;
    if (body != nullptr) {
        body->Del_BuffList(aroundBlockList);
    }
}

void TankBlock::HideCellBullets() {
    // Collected first: a hidden bullet moves back to the pool's area, out of this list.
    std::vector<MyBullet*> bullets;
    // Looks at the cell's direct children; bullets under the holder are handled by
    // StartBulletPooling.
    for (std::size_t i = 0; i < GetTransform().ChildCount(); ++i) {
        if (auto* bullet = GetTransform().GetChild(i)->GetObject().GetComponent<MyBullet>()) {
            bullets.push_back(bullet);
        }
    }
    for (MyBullet* bullet : bullets) {
        bullet->Hide();
    }
}

void TankBlock::SetTankBlockState(E_TANKBLOCK_STATE state, bool bReset) {
    _tankblockState = state;
    switch (state) {
        case E_TANKBLOCK_STATE::E_UPGRADE:
            if (_myTank != nullptr) {
                if (MyTank* body = _myTank->myTankBody()) {
                    // The upgrade comes before the step to E_FULL, whose RefreshPlace restarts the
                    // attack, so the cycle begins with the upgraded tank.
                    body->UpgradeTank();
                }
                _myTank->OnSelectTank(true);
                _myTank->ShowCombine_createTankEffect();
            }
            // The nested call overwrites _tankblockState, so callers see E_FULL once this returns.
            SetTankBlockState(E_TANKBLOCK_STATE::E_FULL, bReset);
            break;
        case E_TANKBLOCK_STATE::E_FULL:
            if (_myTank != nullptr) {
                // Done on each entry to E_FULL, so a holder that changes cells reports to the cell
                // that took it in.
                _myTank->Del_DragStart.Bind(*this, [this] { OnEventTankMoveStart(); });
                _myTank->Del_DragFinish.Bind(
                    *this, [this](bool bIllegal) { OnEventTankMoveFinish(bIllegal); });
                _myTank->Del_SelectTank.Bind(
                    *this, [this](MyTankParent* tank) { OnEventTankSelected(tank); });
            }
            RefreshPlace();
            break;
        case E_TANKBLOCK_STATE::E_EMPTY: {
            bool beamLeaves = false;
            if (_myTank != nullptr) {
                if (MyTank* body = _myTank->myTankBody()) {
                    body->RemoveBuff();
                    // Read while the holder is still known. The bullets of a SATELLITE tank that
                    // are parented to the cell go with it even without a reset; those of other
                    // kinds stay unless bReset is set.
                    beamLeaves =
                        body->tankinfo() != nullptr &&
                        body->tankinfo()->tankBaseData.bulletTypeA == BULLET_TYPE::SATELLITE;
                }
                _myTank->StartBulletPooling();
            }
            if (bReset || beamLeaves) {
                HideCellBullets();
            }
            // Dropped last, because the steps above still reach the tank through it.
            _myTank = nullptr;
            break;
        }
        case E_TANKBLOCK_STATE::E_COMBIANTION:
        case E_TANKBLOCK_STATE::E_LOCK:
            break;
    }
}

void TankBlock::OnEventTankMoveStart() {
    if (_myTank != nullptr) {
        Del_MoveNearestPlaceStart(&GetTransform(), _myTank);
    }
}

void TankBlock::OnEventTankMoveFinish(bool bIIlegalPosition) {
    // The tank is back in its cell before the controller hears of the drop; the finish event goes
    // out for legal and illegal drops alike.
    if (bIIlegalPosition) {
        RefreshPlace();
    }
    Del_MoveNearestPlaceFinish(this);
}

void TankBlock::OnEventTankSelected(MyTankParent* tank) {
    Del_TankSelected(tank);
}
