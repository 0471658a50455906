// A tank holder: pointer handling, the tank component of the kind, and the tank's extras.
#include "game/battle/MyTankParent.h"

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerArea.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/combat/MyBullet.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"
#include "game/data/ConstValue.h"
#include "game/ui/PopupController.h"

// Turns pointer events on a tank's holder into select, drag-start and drop callbacks, and keeps
// the component on the child "Tank" matched to the tank's kind. InitCache finds the marker that
// OnSelectTank switches; SetTankData attaches the component and routes its buff callback to
// ShowBuff. OnPointerDown stores the press position, OnDrag measures from it, and OnPointerUp
// reports the drop together with _bIllegalPosition. CheckIllegalArea recomputes that flag each
// frame while the drag copy follows the pointer. Bullets and buff effects hang under the holder
// and are released together.
MB_REGISTER_COMPONENT(MyTankParent, [](engine::ComponentFields<MyTankParent>& f) {
    f.Add("par_reinforce", &MyTankParent::par_reinforce)
        .Add("par_smoke", &MyTankParent::par_smoke)
        .Add("buffEffect", &MyTankParent::buffEffect);
});

namespace {

constexpr float kBuffEffectScale = 20.0f;
constexpr engine::Color kIllegalColor{1, 0, 0, 1};
// The pointer's screen position lands on the z = 0 plane at this depth from the main camera.
constexpr float kPointerDepth = 10.0f;

// A missing controller counts as not in play, so presses are refused until one exists.
bool InPlay() {
    return GameController::instance != nullptr &&
           GameController::instance->gameState() == GameController::E_GAMESTATE::E_PLAY;
}

}  // namespace

void MyTankParent::InitCache() {
    engine::Transform* marker = GetTransform().Find("SelectImage");
    _selectImage = marker != nullptr ? marker->GetObject().GetComponent<engine::Image>() : nullptr;
    // This drops the pointers without destroying the effect objects, so it belongs before the
    // first buff is shown; ReleaseBulletsAndBuffs is the path that destroys them.
    dic_MybuffEffect.clear();
}

// Builds a candidate first and compares its class with the component already on the body. The
// result is null when the class is unknown and the body had no tank component either.
MyTank* MyTankParent::AttachTankComponent(engine::SceneObject& body, const TankInfo& tankinfo) {
    MyTank* existing = body.GetComponent<MyTank>();
    const std::string className = MyTank::KindClassName(tankinfo.tankBaseData);
    std::unique_ptr<MyTank> made = MyTank::CreateByClassName(className);
    if (made == nullptr) {
        engine::Log::Error("Tank holder '" + GetObject().Path() + "': no tank class '" + className +
                           "' for the kind " + std::to_string(tankinfo.tankBaseData.tankindex) +
                           "; the previous tank component stays");
        return existing;
    }
    if (existing != nullptr) {
        const engine::Component& have = *existing;
        const engine::Component& want = *made;
        // typeid on references gives the dynamic class; on the pointers it would compare the
        // declared types, which are the same for both. On a match the candidate dies with its
        // unique_ptr and the existing component keeps its state.
        if (typeid(have) == typeid(want)) {
            return existing;
        }
    }
    // One tank component per body: a component of another class (already stopped) goes.
    if (existing != nullptr) {
        engine::Component::Destroy(existing);
    }
    // The raw pointer is taken before the move, because `made` is null afterwards.
    MyTank* attached = made.get();
    body.AddComponentInstance(std::move(made));
    return attached;
}

// SetDuplicateTank has to come before this call: the flag decides here whether the follow task
// starts.
void MyTankParent::SetTankData(TankInfo* tankinfo) {
    engine::Transform* bodyTransform = GetTransform().Find("Tank");
    if (bodyTransform == nullptr || tankinfo == nullptr) {
        engine::Log::Error("Tank holder '" + GetObject().Path() +
                           (tankinfo == nullptr ? "': no tank record" : "': no child 'Tank'"));
        return;
    }
    MyTank* tank = AttachTankComponent(bodyTransform->GetObject(), *tankinfo);
    // Stored before the null check, so a failed attach also replaces a reference to an earlier
    // tank.
    _myTankBody = engine::MakeWeak(tank);
    if (tank == nullptr) {
        return;
    }
    tank->Del_GetBuff.Bind(*this, [this](BULLET_TYPE type, bool shown) { ShowBuff(type, shown); });
    if (engine::LayoutRect* rect = engine::LayoutRect::Of(tank->GetObject())) {
        const auto size = static_cast<float>(ConstValue::EACH_BLOCK_SIZE);
        rect->SetSize({size, size});
    }
    tank->InitTank(tankinfo);
    // A holder can be given a new tank; particles made for the previous one are hidden here and
    // kept for the next Replay.
    if (reinforceParticle != nullptr) {
        reinforceParticle->SetActive(false);
    }
    if (combine_createParticle != nullptr) {
        combine_createParticle->SetActive(false);
    }
    if (_bDuplicateTank) {
        tank->ShowRange(true);
        // Activation comes before StartTask, since an inactive holder cannot run tasks.
        GetObject().SetActive(true);
        StartTask("CoMouseDrag", CoMouseDrag());
    }
    OnSelectTank(false);
}

void MyTankParent::OnSelectTank(bool bSelected) {
    if (_selectImage != nullptr) {
        _selectImage->GetObject().SetActive(bSelected);
    }
}

// The pointer is taken by reference, so the object made on first use lands in the holder's own
// field and is reused later. With neither an object nor a template nothing happens.
void MyTankParent::Replay(engine::SceneObject*& particle, const Template& from) {
    if (particle == nullptr && from != nullptr) {
        particle = from->Instantiate(&GetTransform());
    }
    if (particle == nullptr) {
        return;
    }
    // Switching off and on again restarts an object that is already showing; a plain
    // SetActive(true) would change nothing on it.
    particle->SetActive(false);
    particle->SetActive(true);
    // Covers an effect that did not begin emitting when it was enabled. The active check leaves
    // out an effect whose parents are hidden.
    if (auto* effect = particle->GetComponent<engine::ParticleEffect>();
        effect != nullptr && !effect->IsEmitting() && effect->IsActiveAndEnabled()) {
        effect->Play();
    }
}

void MyTankParent::ReinforceTank() {
    Replay(reinforceParticle, par_reinforce);
    if (MyTank* tank = myTankBody()) {
        tank->RefreshTankData();
    }
}

void MyTankParent::ShowCombine_createTankEffect() {
    Replay(combine_createParticle, par_smoke);
}

// The tank is looked up after the wait, because its component may have been destroyed during that
// frame; the weak reference then gives null.
engine::FrameTask MyTankParent::ResetGame() {
    co_await BulletPooling();
    if (MyTank* tank = myTankBody()) {
        tank->TankDead();
    }
}

void MyTankParent::ReleaseBulletsAndBuffs() {
    // Runs from the last child to the first because Hide moves a bullet out of this list, and the
    // lower indexes stay valid. Three children are visited as 2, 1, 0; with none, the test fails
    // before the body runs.
    for (std::size_t i = GetTransform().ChildCount(); i-- > 0;) {
        if (auto* bullet = GetTransform().GetChild(i)->GetObject().GetComponent<MyBullet>()) {
            bullet->Hide();
        }
    }
    for (auto& [kind, effect] : dic_MybuffEffect) {
        if (effect != nullptr) {
            engine::SceneObject::Destroy(&effect->GetObject());
        }
    }
    // The pointers are dead once their objects are destroyed; with an empty map the next ShowBuff
    // makes new effects.
    dic_MybuffEffect.clear();
}

// The release is done ahead of the await, so a caller that waits for this task continues a frame
// after the clean-up.
engine::FrameTask MyTankParent::BulletPooling() {
    ReleaseBulletsAndBuffs();
    co_await engine::NextFrame();
}

void MyTankParent::StartBulletPooling() {
    // A holder parked under an inactive free area cannot run tasks; its release cannot wait.
    if (GetObject().ActiveInHierarchy()) {
        StartTask("BulletPooling", BulletPooling());
    } else {
        ReleaseBulletsAndBuffs();
    }
}

// Keeps one effect per buff kind, made on first use and played again later. The kind is just the
// key: all kinds share template 0.
void MyTankParent::ShowBuff(BULLET_TYPE bulletType, bool binputBuff) {
    engine::ParticleEffect** found = dic_MybuffEffect.find(bulletType);
    if (!binputBuff) {
        // A stopped effect stays in the map for the next start; stopping a kind that was never
        // shown does nothing.
        if (found != nullptr && *found != nullptr) {
            (*found)->Stop();
        }
        return;
    }
    engine::ParticleEffect* effect = found != nullptr ? *found : nullptr;
    if (effect == nullptr) {
        if (buffEffect.empty() || buffEffect[0] == nullptr) {
            return;
        }
        engine::SceneObject* made = buffEffect[0]->Instantiate(&GetTransform());
        if (made == nullptr) {
            return;
        }
        made->GetTransform().SetLocalPosition({0, 0, 0});
        made->GetTransform().SetLocalScale(engine::Vec3::One() * kBuffEffectScale);
        effect = made->GetComponent<engine::ParticleEffect>();
        if (effect == nullptr) {
            engine::Log::Warning("Tank holder '" + GetObject().Path() +
                                 "': the buff effect template has no particle effect");
            // Without this the instance would stay under the holder with nothing pointing to it.
            // No entry is stored, so the next call tries again.
            engine::SceneObject::Destroy(made);
            return;
        }
        // Also replaces an entry that exists but holds null, which a plain insert might leave in
        // place.
        dic_MybuffEffect.insert_or_assign(bulletType, effect);
    }
    if (effect->IsActiveAndEnabled()) {
        effect->Play();
    }
}

engine::FrameTask MyTankParent::CoMouseDrag() {
    // Both conditions are tested once, at the start. The loop below has no exit of its own and
    // runs until the task is stopped.
    if (!_bDuplicateTank ||
        (PopupController::instance != nullptr && PopupController::instance->IsPopupOpen())) {
        co_return;
    }
    while (true) {
        if (engine::Camera* camera = engine::Camera::Main()) {
            const engine::Vec2 pointer = engine::Input::PointerScreenPosition();
            const engine::Vec3 world = camera->ScreenToWorld({pointer.x, pointer.y, kPointerDepth});
            GetTransform().SetPosition(world);
            // The check uses the same world point the holder was just moved to, so the tint
            // belongs to the position shown in this frame.
            CheckIllegalArea(world);
            if (MyTankController::instance != nullptr) {
                MyTankController::instance->PreviewMergeAt(world);
            }
        }
        // Hands the frame back; without it the loop would not return.
        co_await engine::NextFrame();
    }
}

void MyTankParent::CheckIllegalArea(engine::Vec3 pointerWorld) {
    engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    MyTank* tank = myTankBody();
    // Leaves the flag and the tint as they were.
    if (world == nullptr || tank == nullptr) {
        return;
    }
    // The holder's forward axis projected to x-y is nothing for an unturned holder; the ray
    // then meets what lies under its origin.
    const engine::Vec3 forward = GetTransform().TransformDirection({0, 0, 1});
    const engine::Vec2 direction{forward.x, forward.y};
    std::vector<engine::TriggerArea*> hits;
    // An unturned holder gives (0, 0), length 0, and takes the overlap branch; a quarter turn
    // about y gives length 1 and casts the ray. The small threshold keeps rounding noise from
    // being used as a direction.
    if (direction.Length() > 1e-6f) {
        for (const engine::RayHit& hit :
             world->RayCast(pointerWorld.XY(), direction, kOutAreaRayLength)) {
            hits.push_back(hit.area);
        }
    } else {
        // Radius 0 makes this a test of the single point under the pointer.
        hits = world->OverlapCircle(pointerWorld.XY(), 0);
    }
    _bIllegalPosition = false;
    for (const engine::TriggerArea* area : hits) {
        // A substring match, so a name such as "OutArea_Left" counts too. One match among the hits
        // is enough.
        if (area->GetObject().Name().find("OutArea") != std::string::npos) {
            tank->SetColor(kIllegalColor);
            _bIllegalPosition = true;
        }
    }
    if (!_bIllegalPosition) {
        tank->SetColor(engine::Color::White());
    }
}

void MyTankParent::OnPointerDown(engine::PointerEventData& data) {
    // Cleared before the play check, so a refused press cannot inherit the state of an earlier
    // one.
    _pressTaken = false;
    if (!InPlay()) {
        return;
    }
    _pressTaken = true;
    _firstPressPosition = data.position;
    _bDragStart = false;
    // The callback runs before the marker is lit, so a listener that clears markers, even this
    // one, still leaves the pressed tank marked.
    Del_SelectTank(this);
    OnSelectTank(true);
}

void MyTankParent::OnInitializePotentialDrag(engine::PointerEventData& data) {
    // The holder measures its own 40 px from the press, so it hears every movement.
    data.useDragThreshold = false;
}

void MyTankParent::OnDrag(engine::PointerEventData& data) {
    // After the threshold is crossed once, later movement in the same press is ignored, so
    // Del_DragStart fires at most once per press.
    if (!_pressTaken || _bDragStart) {
        return;
    }
    // Measured in a straight line from the press, not summed along the path. A move of (24, 32) is
    // exactly 40 and does not start a drag; (30, 30) is about 42.4 and does.
    if (engine::Vec2::Distance(data.position, _firstPressPosition) > kDragStartPixels) {
        _bDragStart = true;
        if (!_bDuplicateTank) {
            Del_DragStart();
        }
    }
}

void MyTankParent::OnPointerUp(engine::PointerEventData& /*data*/) {
    MyTank* tank = myTankBody();
    // Removes the red tint; the flag itself stays, because the drop below still has to report it.
    if (_bIllegalPosition && tank != nullptr) {
        tank->SetColor(engine::Color::White());
    }
    // A press taken outside play lifts nothing, so its release drops nothing.
    if (_pressTaken && _bDragStart) {
        Del_DragFinish(_bIllegalPosition);
    }
    _pressTaken = false;
    if (tank != nullptr) {
        tank->ShowRange(false);
    }
}
