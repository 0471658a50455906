// A player tank's bullet: flight, mine placement, tornado life, and the hit rules of each kind.
#include "game/combat/MyBullet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/TriggerArea.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "game/app/SoundController.h"
#include "game/battle/EnemyTank.h"
#include "game/battle/MyTankController.h"
#include "game/combat/BattlePause.h"
#include "game/combat/LaserTankMover.h"
#include "game/combat/MyBulletRange.h"
#include "game/combat/TankInfo.h"
#include "game/combat/TankSkillValue.h"
#include "game/ui/Utils.h"

// Runs one pooled bullet from launch to return. Shoot, PlacedMine and SubAttack each prepare the
// object through CommonSetting and then start one flight task, which moves or times the bullet
// frame by frame. Damage is dealt separately, when OnContactEnter reports an enemy and the tank's
// attack kind decides who is hit and whether the bullet ends. The `_isEnable` flag is true while
// the bullet is free and false while it is in use, so contacts on a free bullet do nothing. Hide
// closes the other paths and gives back what the bullet borrowed.
MB_REGISTER_COMPONENT(MyBullet);

namespace {

constexpr double kDegreesPerRadian = 57.29578;
// Flights shorter than this (world units) count as this long, so progress stays finite.
constexpr float kMinFlight = 1e-4f;
// Progress 1 means the bullet has reached its target; from there it rides along with the target
// until 2, leaving time for the contact to arrive. For a target first 5 units away that is arrival
// after 0.5 seconds and hiding after 1 second.
constexpr float kHideProgress = 2.0f;

// Returns the end point itself at t of 1 or more, free of rounding, and puts every result at z 0.
engine::Vec3 Lerp2D(engine::Vec3 from, engine::Vec3 to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1.0f) {
        return {to.x, to.y, 0};
    }
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0};
}

}  // namespace

// A target straight above gives atan2 of 180 degrees, so -180 + 180 = 0 and the sprite stays
// upright. A target to the right gives -90, so 90 + 180 = 270, a quarter turn clockwise.
float MyBullet::FacingDegrees(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 d = from - to;
    return static_cast<float>(std::atan2(static_cast<double>(d.x), static_cast<double>(d.y)) *
                                  -kDegreesPerRadian +
                              180.0);
}

engine::Transform* MyBullet::targetTrans() const {
    engine::SceneObject* target = _targetTrans.Get();
    return target != nullptr ? &target->GetTransform() : nullptr;
}

// TakeBullet parents the bullet to the tank's cell, so the parent's position is the muzzle. The
// flight tasks ask for it again each frame and so follow a cell that moves.
engine::Vec3 MyBullet::CellPosition() const {
    const engine::Transform* cell = GetTransform().Parent();
    return cell != nullptr ? cell->Position() : GetTransform().Position();
}

void MyBullet::StopFlightTasks() {
    StopTask("CoFire");
    StopTask("CoPlacedMine");
    StopTask("CoPlacedTornado");
}

void MyBullet::SetData() {
    InitCache();
    GetObject().SetActive(false);
    _isEnable = true;
    bSubAttack = false;
}

void MyBullet::PlayFireSound() const {
    if (_tankInfo == nullptr || _tankInfo->tankBaseData.fire_sound == "none") {
        return;
    }
    SoundController::Instance()->PlayTankSound(
        "Sound/Effect/BulletFire/" + _tankInfo->tankBaseData.fire_sound, 0);
}

// Shared start of the three launches. It marks the bullet as in use, dresses it for the tank's
// kind and stops any earlier flight, so the caller must start its own task after this call, not
// before.
void MyBullet::CommonSetting(std::int32_t bulletDamage, TankInfo* tankinfo, bool subBullet) {
    _tankInfo = tankinfo;
    _bulletDamage = bulletDamage;
    _isEnable = false;
    GetObject().SetActive(true);
    auto* image = GetComponent<engine::Image>();
    if (image != nullptr && tankinfo != nullptr) {
        std::shared_ptr<const engine::Sprite> sprite = CustomUtils::Utils::GetImageInAtlas(
            "Bullets", "bullet_" + std::to_string(tankinfo->tankBaseData.tankindex));
        // A tank index with no picture of its own falls back to bullet_0.
        if (sprite == nullptr) {
            sprite = CustomUtils::Utils::GetImageInAtlas("Bullets", "bullet_0");
        }
        image->SetSprite(std::move(sprite));
        // A beam hangs from its bottom centre, so the height set in StretchBeam grows away from
        // the cell; other bullets turn about their middle. Both cases are set because a pooled
        // bullet may have been the other kind before.
        const bool beam = tankinfo->tankBaseData.bulletTypeA == BULLET_TYPE::SATELLITE;
        if (engine::LayoutRect* rect = image->Rect()) {
            rect->SetPivot(beam ? engine::Vec2{0.5f, 0.0f} : engine::Vec2{0.5f, 0.5f});
        }
        image->SetColor({1, 1, 1, subBullet ? kTornadoOpacity : 1.0f});
        image->SetNativeSize();
    }
    StopFlightTasks();
}

void MyBullet::Shoot(engine::Transform* targetTrans, std::int32_t bulletDamage,
                     TankInfo* tankinfo) {
    bSubAttack = false;
    CommonSetting(bulletDamage, tankinfo, false);
    // Held weakly, since the enemy may vanish in flight; CoFire then finds null and hides the
    // bullet.
    _targetTrans = engine::MakeWeak(targetTrans != nullptr ? &targetTrans->GetObject() : nullptr);
    PlayFireSound();
    StartTask("CoFire", CoFire());
}

void MyBullet::PlacedMine(engine::Vec3 targetPosition, std::int32_t bulletDamage,
                          TankInfo* tankinfo) {
    bSubAttack = false;
    CommonSetting(bulletDamage, tankinfo, false);
    // Must be stored before the task starts, as CoPlacedMine takes its flight length from it.
    _targetPosition = targetPosition;
    PlayFireSound();
    StartTask("CoPlacedMine", CoPlacedMine());
}

// No flight here: the bullet is put straight at the target point and borrows a wind effect as its
// child. Rotation, effect and position are set before CommonSetting switches the object on. If no
// effect can be had, the tornado still runs and still hits.
void MyBullet::SubAttack(engine::Vec3 targetPosition, std::int32_t bulletDamage,
                         TankInfo* tankinfo) {
    GetTransform().SetLocalEulerAngles({});
    engine::SceneObject* effect =
        MyTankController::instance != nullptr
            ? MyTankController::instance->GetRecycleBulletEffect("fx_tornado", kTornadoEffect)
            : nullptr;
    _subAttackEffect = engine::MakeWeak(effect);
    if (effect != nullptr) {
        effect->GetTransform().SetParent(&GetTransform(), false);
        effect->GetTransform().SetLocalPosition({});
        effect->GetTransform().SetLocalScale(engine::Vec3::One());
        effect->SetActive(true);
    }
    GetTransform().SetPosition(targetPosition);
    bSubAttack = true;
    CommonSetting(bulletDamage, tankinfo, true);
    _targetPosition = targetPosition;
    SoundController::Instance()->PlayTankSound(kTornadoSound, 0);
    StartTask("CoPlacedTornado", CoPlacedTornado());
}

// Ends any kind of shot. The tasks stop first so that none moves the bullet again, and `_isEnable`
// turns true near the end, after the effect and the laser mover have been let go. Both references
// are cleared so that the next use of this pooled bullet cannot touch them.
void MyBullet::Hide() {
    StopFlightTasks();
    event_Dead(this);
    if (engine::SceneObject* effect = _subAttackEffect.Get()) {
        // The effect leaves the bullet before the bullet is reused; otherwise it would travel with
        // the next shot.
        effect->GetTransform().SetParent(MyTankController::instance != nullptr
                                             ? MyTankController::instance->bulletArea
                                             : nullptr,
                                         false);
        effect->SetActive(false);
    }
    _subAttackEffect = {};
    if (engine::SceneObject* moverObject = _laserMoverObj.Get()) {
        auto* mover = moverObject->GetComponent<LaserTankMover>();
        // A mover that finished may already run for another beam; that run is not ours.
        if (mover != nullptr && mover->runNumber() == _laserRun) {
            mover->Hide();
        }
    }
    _laserMoverObj = {};
    _isEnable = true;
    GetObject().SetActive(false);
}

// Redrawn each frame because the mover keeps travelling. The length is measured in the cell's
// local units, as the rect's size is, while the angle comes from world positions.
void MyBullet::StretchBeam() {
    engine::SceneObject* moverObject = _laserMoverObj.Get();
    engine::Transform* cell = GetTransform().Parent();
    auto* image = GetComponent<engine::Image>();
    if (moverObject == nullptr || cell == nullptr) {
        return;
    }
    const engine::Vec3 moverWorld = moverObject->GetTransform().Position();
    // The beam grows from the cell's centre (its foot, local 0 of the cell) to the mover.
    const float height = cell->InverseTransformPoint(moverWorld).XY().Length();
    if (image != nullptr) {
        if (engine::LayoutRect* rect = image->Rect()) {
            const float width = image->GetSprite() != nullptr
                                    ? static_cast<float>(image->GetSprite()->Width())
                                    : rect->Size().x;
            rect->SetSize({width, height});
        }
    }
    GetTransform().SetLocalEulerAngles(
        {0, 0, FacingDegrees(cell->Position().XY(), moverWorld.XY())});
}

bool MyBullet::LaserRunOver() const {
    engine::SceneObject* moverObject = _laserMoverObj.Get();
    auto* mover = moverObject != nullptr ? moverObject->GetComponent<LaserTankMover>() : nullptr;
    // `bDone` alone is not enough: if this beam started run 4 and the mover was then taken for run
    // 5, `bDone` is false again, but the numbers differ.
    return mover == nullptr || mover->bDone || mover->runNumber() != _laserRun;
}

// Flies at a target or, for the SATELLITE kind, holds up a beam while its mover runs. The distance
// is measured once at launch and fixes the flight time, while both ends are read anew each frame.
// A target 5 units away at launch is reached after 0.5 seconds even if it moves on meanwhile.
engine::FrameTask MyBullet::CoFire() {
    float progress = 0;
    engine::SceneObject* target = _targetTrans.Get();
    const engine::Vec3 start = CellPosition();
    const float firstDistance =
        target != nullptr
            ? std::max(engine::Vec2::Distance(start.XY(), target->GetTransform().Position().XY()),
                       kMinFlight)
            : kMinFlight;
    const bool beam =
        _tankInfo != nullptr && _tankInfo->tankBaseData.bulletTypeA == BULLET_TYPE::SATELLITE;
    if (beam) {
        engine::SceneObject* moverObject =
            target != nullptr && MyTankController::instance != nullptr
                ? MyTankController::instance->GetLaserMoverObject(&target->GetTransform())
                : nullptr;
        auto* mover =
            moverObject != nullptr ? moverObject->GetComponent<LaserTankMover>() : nullptr;
        // A beam without a target or a mover has nothing to show, so the bullet goes back at once.
        if (mover == nullptr) {
            Hide();
            co_return;
        }
        engine::Transform& moverTransform = moverObject->GetTransform();
        // The zero position counts under the mover's present parent. Done after the SetParent
        // below, it would place the mover at the origin of the enemies' space instead.
        moverTransform.SetLocalPosition({});
        moverTransform.SetParent(target->GetTransform().Parent(), true);
        moverObject->SetActive(true);
        mover->SetMover(&target->GetTransform(), _bulletDamage, _tankInfo);
        _laserMoverObj = engine::MakeWeak(moverObject);
        // Read after SetMover, which raises the number; an earlier read would make LaserRunOver
        // true at once.
        _laserRun = mover->runNumber();
    }
    while (true) {
        co_await engine::NextFrame();
        if (IsBattlePaused()) {
            continue;
        }
        progress += engine::Time::Delta() * kSpeed / firstDistance;
        if (beam) {
            StretchBeam();
            if (LaserRunOver()) {
                Hide();
                co_return;
            }
            continue;
        }
        // Fetched again after each wait, because the enemy may have been destroyed between frames.
        target = _targetTrans.Get();
        if (target == nullptr) {
            Hide();
            co_return;
        }
        const engine::Vec3 aim = target->GetTransform().Position();
        const engine::Vec3 cell = CellPosition();
        GetTransform().SetPosition(Lerp2D(cell, aim, progress));
        GetTransform().SetLocalEulerAngles({0, 0, FacingDegrees(cell.XY(), aim.XY())});
        auto* enemy = target->GetComponent<EnemyTank>();
        if ((enemy != nullptr && enemy->isDead()) || progress >= kHideProgress) {
            Hide();
            co_return;
        }
    }
}

// Carries the mine to its place and then ends, leaving the bullet in use. The contact rule for
// mines does not ask whether the flight is over, so a ground enemy met on the way sets it off too.
engine::FrameTask MyBullet::CoPlacedMine() {
    const engine::Vec3 start = CellPosition();
    const float firstDistance =
        std::max(engine::Vec2::Distance(start.XY(), _targetPosition.XY()), kMinFlight);
    float progress = 0;
    while (progress < 1.0f) {
        co_await engine::NextFrame();
        if (IsBattlePaused()) {
            continue;
        }
        progress += engine::Time::Delta() * kSpeed / firstDistance;
        GetTransform().SetPosition(Lerp2D(CellPosition(), _targetPosition, progress));
        GetTransform().SetLocalEulerAngles({});
    }
    // Placed: the mine stays until an enemy sets it off or the cell's bullets are reset.
}

// The lifetime is the tank's skill value in seconds, and paused frames do not count towards it.
// Hits come from OnContactEnter meanwhile.
engine::FrameTask MyBullet::CoPlacedTornado() {
    const float lifetime = CustomUtils::Utils::GetBuffValue(_tankInfo);
    float elapsed = 0;
    while (true) {
        co_await engine::NextFrame();
        if (IsBattlePaused()) {
            continue;
        }
        elapsed += engine::Time::Delta();
        if (elapsed >= lifetime) {
            Hide();
            co_return;
        }
    }
}

// Needs a non-null `_tankInfo`, which OnContactEnter has checked. With a splash range, `enemy`
// itself is not hit directly: the splash finds it among the others in the circle, so it takes the
// damage once.
void MyBullet::HitOrSplash(EnemyTank& enemy) {
    const std::int32_t splash = _tankInfo->tankBaseData.SplashRange;
    if (splash <= 0) {
        enemy.Attacked(_bulletDamage, _tankInfo, false);
    } else if (_bulletRange != nullptr) {
        _bulletRange->AttackEnemy(_tankInfo, _bulletDamage, static_cast<float>(splash));
    }
}

// Mines react to whichever living ground enemy touches them, tornadoes hit each living enemy that
// enters and stay, and the remaining shots react to their own target and pass through others.
void MyBullet::OnContactEnter(engine::TriggerArea& /*own*/, engine::TriggerArea& other) {
    if (_isEnable || _tankInfo == nullptr || !other.GetObject().CompareTag("Enemy")) {
        return;
    }
    auto* enemy = other.GetObject().GetComponent<EnemyTank>();
    switch (_tankInfo->tankBaseData.bulletTypeA) {
        case BULLET_TYPE::MINE:
            if (enemy == nullptr || enemy->isDead() || enemy->bFlying()) {
                return;
            }
            HitOrSplash(*enemy);
            Hide();
            return;
        case BULLET_TYPE::WIND:
            if (bSubAttack) {
                if (enemy != nullptr && !enemy->isDead()) {
                    enemy->Attacked(_bulletDamage, _tankInfo, false);
                }
                return;
            }
            // A WIND shot that is not yet a tornado follows the ordinary target rule below.
            break;
        default:
            break;
    }
    if (&other.GetObject() != _targetTrans.Get()) {
        return;
    }
    // The target died before the hit landed, so the shot is spent without damage.
    if (enemy == nullptr || enemy->isDead()) {
        Hide();
        return;
    }
    // The bonus is added here just for single hits; with a splash, MyBulletRange::DamageFor adds
    // it per enemy, and doing both would count it twice. With skill 0.5 and damage 101,
    // trunc(50.5) = 50 is added, giving 151.
    if (_tankInfo->tankBaseData.SplashRange <= 0 &&
        _tankInfo->tankBaseData.bulletTypeA == BULLET_TYPE::AIR_ADD && enemy->bFlying()) {
        const float skill = CustomUtils::Utils::GetBuffValue(_tankInfo);
        _bulletDamage +=
            static_cast<std::int32_t>(std::trunc(skill * static_cast<float>(_bulletDamage)));
    }
    HitOrSplash(*enemy);
    Hide();
}
