// The holder of one tank on the grid: takes the pointer (select, drag past 40 px, drop), attaches
// the tank component of the right kind, and owns the tank's extras (selection marker, smoke,
// reinforcement sparkle, buff effects). A second holder on the drag canvas is the drag copy.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Math.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Weak.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/PointerHandlers.h"
#include "game/data/GameEnums.h"

namespace engine {
class Image;
class ParticleEffect;
class SceneObject;
}  // namespace engine
struct TankInfo;
class MyTank;

class MyTankParent : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::InitializePotentialDragHandler,
                     public engine::DragHandler,
                     public engine::PointerUpHandler {
  public:
    using Template = std::shared_ptr<const engine::ObjectTemplate>;

    /// Screen pixels the pointer must move after a press before the tank is lifted.
    static constexpr float kDragStartPixels = 40.0f;
    /// Length of the illegal-area ray, world units.
    static constexpr float kOutAreaRayLength = 15.0f;

    // Set in the scene.
    Template par_reinforce;
    Template par_smoke;
    std::vector<Template> buffEffect;  // element 0: the buff effect

    /// The buff effects made on this holder, one per buff kind.
    engine::OrderedMap<BULLET_TYPE, engine::ParticleEffect*> dic_MybuffEffect;

    engine::Action<> Del_DragStart;
    engine::Action<bool> Del_DragFinish;
    engine::Action<MyTankParent*> Del_SelectTank;

    engine::SceneObject* reinforceParticle = nullptr;
    engine::SceneObject* combine_createParticle = nullptr;

    [[nodiscard]] MyTank* myTankBody() const { return _myTankBody.Get(); }
    [[nodiscard]] bool bIllegalPosition() const { return _bIllegalPosition; }
    void SetIllegalPosition(bool bIllegal) { _bIllegalPosition = bIllegal; }
    [[nodiscard]] bool bDuplicateTank() const { return _bDuplicateTank; }
    void SetDuplicateTank(bool bDuplicate) { _bDuplicateTank = bDuplicate; }
    [[nodiscard]] bool bDragStart() const { return _bDragStart; }
    [[nodiscard]] engine::Image* selectImage() const { return _selectImage; }

    /// Finds the selection marker and starts an empty map of buff effects.
    void InitCache();
    /// Attaches the tank component of the kind to the child "Tank" and sets it up.
    void SetTankData(TankInfo* tankinfo);
    void OnSelectTank(bool bSelected);
    /// The sparkle, and the tank takes its new attack figures.
    void ReinforceTank();
    /// Replays the creation and merge smoke.
    void ShowCombine_createTankEffect();
    /// Bullets hidden, buff effects removed, then the tank stopped.
    engine::FrameTask ResetGame();
    /// Hides the bullets under the holder and removes its buff effects; one frame.
    engine::FrameTask BulletPooling();
    /// Starts BulletPooling, or does its work at once when the holder is not active.
    void StartBulletPooling();
    /// The tank's buff callback: plays (true) or stops the effect of a buff kind.
    void ShowBuff(BULLET_TYPE bulletType, bool binputBuff);
    /// The drag copy follows the pointer, started by name "CoMouseDrag".
    engine::FrameTask CoMouseDrag();

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnInitializePotentialDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

  private:
    void ReleaseBulletsAndBuffs();
    /// Plays a particle object made from `from` on first use (hidden and shown again).
    void Replay(engine::SceneObject*& particle, const Template& from);
    /// The drag copy's check for "OutArea" areas under the pointer; tints the tank.
    void CheckIllegalArea(engine::Vec3 pointerWorld);
    /// Adds the tank component the kind needs to the body (or keeps a matching one).
    MyTank* AttachTankComponent(engine::SceneObject& body, const TankInfo& tankinfo);

    // Weak: a kind component is destroyed when its tank leaves the grid.
    engine::Weak<MyTank> _myTankBody;
    engine::Image* _selectImage = nullptr;
    bool _bIllegalPosition = false;
    bool _bDuplicateTank = false;
    bool _bDragStart = false;
    engine::Vec2 _firstPressPosition;
    bool _pressTaken = false;  // the last press came in play (drag and drop follow only then)
};
