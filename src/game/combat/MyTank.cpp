// The player tank: attack figures, the attack cycle, the speed boost, the buff aura and facing.
#include "game/combat/MyTank.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>

#include "engine/anim/ScaleTween.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleReport.h"
#include "game/battle/EnemyTank.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/MyTankParent.h"
#include "game/battle/TankBlock.h"
#include "game/combat/BattlePause.h"
#include "game/combat/MyBullet.h"
#include "game/combat/TankInfo.h"
#include "game/combat/TankRange.h"
#include "game/combat/TankRankLook.h"
#include "game/combat/TankSkillValue.h"
#include "game/data/ConstValue.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"
#include "game/ui/Utils.h"

// Drives a tank placed on the board. InitTank binds the tank's data, range and labels,
// RefreshTankData works out damage and interval from level, merges, reinforcements and received
// buffs, and TankReady starts the attack tasks. The range component reports a target through
// GetAttackTaget, and AttackCycle waits for the interval, winds up and sends a pooled bullet at
// it. Tanks of the BUFF_ATTACK kind do not shoot; they file their value in the `dic_Buff` of the
// tanks around them and have those refresh. TankDead stops the tasks and takes the buffs back.
MB_REGISTER_COMPONENT(MyTank);

namespace {

constexpr double kDegreesPerRadian = 57.29578;

/// Truncation toward zero of a figure that must fit an int32 (data far out of range clamps).
std::int32_t TruncToInt(double value) {
    // NaN is the one value unequal to itself. It has to be caught here, since clamp would let it
    // through and the cast to an integer would be undefined.
    if (!(value == value)) {
        return 0;
    }
    value = std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                       static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(value);
}

// Null when no save data is loaded or the inventory has no such tank; callers then keep their
// figures from being computed.
const InvenTankData* InventoryEntryOf(int tankindex) {
    return SaveData::invenData != nullptr ? SaveData::invenData->GetInvenData(tankindex) : nullptr;
}

int ReinforcementsOf(int tankindex) {
    return GameController::instance != nullptr
               ? GameController::instance->GetTankReinforceValue(tankindex)
               : 0;
}

}  // namespace

int MyTank::tankClass() const {
    return _tankInfo != nullptr ? _tankInfo->tankMergeLv : 0;
}

float MyTank::IntervalOf(float speedValue) {
    return static_cast<float>(std::tanh(static_cast<double>(speedValue) / 2500.0) * -10.0 + 1.0 +
                              9.5);
}

// These four kinds have classes of their own, found by the tank's name without spaces: a row named
// "Mine Tank" yields "MineTank", which must match the registered class name exactly.
std::string MyTank::KindClassName(const TankBaseData& row) {
    switch (row.bulletTypeA) {
        case BULLET_TYPE::MINE:
        case BULLET_TYPE::SATELLITE:
        case BULLET_TYPE::REPEAT_ATTACK:
        case BULLET_TYPE::WIND: {
            std::string name = row.tankName;
            std::erase(name, ' ');
            return name;
        }
        default:
            return "MyTank";
    }
}

std::unique_ptr<MyTank> MyTank::CreateByClassName(std::string_view className) {
    const engine::ComponentTypeInfo* type = engine::ComponentRegistry::Instance().Find(className);
    if (type == nullptr) {
        return nullptr;
    }
    std::unique_ptr<engine::Component> made = type->create();
    // The registry can create any component, so the type is checked before ownership is released;
    // a component of another type is destroyed with `made`.
    if (dynamic_cast<MyTank*>(made.get()) == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<MyTank>(static_cast<MyTank*>(made.release()));
}

void MyTank::InitCache() {
    TankBase::InitCache();
    _tankRange = nullptr;
    _tankClass = nullptr;
    // The range and the class label are looked up under the parent, beside this tank's own object.
    // Both pointers are cleared first, so a missing parent or child leaves null, which later code
    // checks for.
    const engine::Transform* holder = GetTransform().Parent();
    if (holder == nullptr) {
        return;
    }
    if (engine::Transform* range = holder->Find("Range")) {
        _tankRange = range->GetObject().GetComponent<TankRange>();
    }
    if (engine::Transform* label = holder->Find("ClassBG/TankClass")) {
        _tankClass = label->GetObject().GetComponent<engine::Text>();
    }
}

// Also serves as the refresh after a merge, as UpgradeTank calls it again with the same data;
// whatever depends on the merge level has to be set here.
void MyTank::InitTank(TankInfo* IntankInfo) {
    TankBase::InitTank(IntankInfo);
    _tankInfo = IntankInfo;
    if (_tankInfo == nullptr) {
        return;
    }
    RefreshTankData();
    SetTowardImage(TOWARD::BACK);
    if (_tankRange != nullptr) {
        _tankRange->InitRange(_tankInfo->tankBaseData);
        _tankRange->Del_SetTarget.Bind(*this, [this](EnemyTank* enemy) { GetAttackTaget(enemy); });
    }
    if (_tankClass != nullptr) {
        // Merge levels count from 0, while the label shows them from 1.
        _tankClass->SetText(std::to_string(_tankInfo->tankMergeLv + 1));
    }
    if (engine::Transform* holder = GetTransform().Parent()) {
        TankRankLook::Show(*holder, _tankInfo->tankMergeLv);
    }
    if (_tankInfo->tankBaseData.bulletTypeA == BULLET_TYPE::BUFF_ATTACK) {
        Del_BuffList.Bind(
            *this, [this](const std::vector<TankBlock*>& blocks) { OnEventBuffList(blocks); });
    }
}

// Leaves `interval` untouched when it returns false. Level 1 uses the base speed alone: base 500
// with 100 per level makes 1000 at level 6, an interval of about 6.7 seconds.
bool MyTank::IntervalFromLevel(float& interval) const {
    if (_tankInfo == nullptr) {
        return false;
    }
    const TankBaseData& row = _tankInfo->tankBaseData;
    const InvenTankData* entry = InventoryEntryOf(row.tankindex);
    if (entry == nullptr) {
        return false;
    }
    const float speedValue = static_cast<float>(row.baseSpeed) +
                             row.increaseSpeed * static_cast<float>(entry->level - 1);
    interval = IntervalOf(speedValue);
    return true;
}

// Rebuilds the figures from the data each time instead of adjusting the old ones, so it may be
// called as often as needed. The order matters: level, then merges, then reinforcements, then
// buffs, each working on the result before it. Without an inventory entry the damage stays 0.
void MyTank::RefreshTankData() {
    _attackDamage = 0;
    if (_tankInfo == nullptr) {
        return;
    }
    const TankBaseData& row = _tankInfo->tankBaseData;
    const InvenTankData* entry = InventoryEntryOf(row.tankindex);
    if (entry == nullptr || row.bulletTypeA == BULLET_TYPE::NONE) {
        return;
    }
    std::int32_t attack = TruncToInt(static_cast<double>(row.baseAttack) +
                                     static_cast<double>(row.Attack_LevelUp) * (entry->level - 1));
    // Each merge adds a percentage of the current figure and drops the fraction at every step.
    // From 105 with 10 percent and two merges: 105 + 10 = 115, then 115 + 11 = 126, where a single
    // calculation would give 127.
    for (int m = 0; m < _tankInfo->tankMergeLv; ++m) {
        attack = TruncToInt(attack + static_cast<double>(TruncToInt(
                                         static_cast<double>(row.Attack_Merge) * 0.01 * attack)));
    }
    const int reinforcements = ReinforcementsOf(row.tankindex);
    for (int r = 0; r < reinforcements; ++r) {
        attack = TruncToInt(attack + static_cast<double>(TruncToInt(
                                         static_cast<double>(row.Attack_PowerUp) * 0.01 * attack)));
    }
    // Buffs from several givers are added up first and applied once: two of 0.25 turn 100 into
    // 150, with no compounding.
    float buffSum = 0;
    for (const auto& [giver, buffs] : dic_Buff) {
        for (const BuffData& buff : buffs) {
            if (buff.bulletType == BULLET_TYPE::BUFF_ATTACK) {
                buffSum += buff.buffValue;
            }
        }
    }
    if (buffSum > 0) {
        const float attackF = static_cast<float>(attack);
        _attackDamage = TruncToInt(buffSum * attackF + attackF);
        Del_GetBuff(BULLET_TYPE::BUFF_ATTACK, true);
    } else {
        _attackDamage = attack;
        Del_GetBuff(BULLET_TYPE::BUFF_ATTACK, false);
    }
    // CoAttackSpeedTimer owns the interval of the ATTACKSPEED kind. Setting it here would cut a
    // running boost short whenever a neighbour's buff causes a refresh.
    if (row.bulletTypeA != BULLET_TYPE::ATTACKSPEED) {
        IntervalFromLevel(_attackSpeed);
    }
}

// Raises the level in the shared tank data, then sets up everything again. The attack tasks are
// not started here; that is left to TankReady.
void MyTank::UpgradeTank() {
    if (_tankInfo == nullptr) {
        return;
    }
    _tankInfo->tankMergeLv += 1;
    InitTank(_tankInfo);
}

// Safe to repeat, because the old tasks stop before new ones start and two cycles never run
// together. The figures are refreshed first so the cycle starts with current damage.
void MyTank::TankReady() {
    StopTask("CoAttack");
    StopTask("CoAttackSpeedTimer");
    RefreshTankData();
    if (_tankInfo == nullptr) {
        return;
    }
    const BULLET_TYPE kind = _tankInfo->tankBaseData.bulletTypeA;
    // This kind works through its aura alone and gets no attack cycle.
    if (kind == BULLET_TYPE::BUFF_ATTACK) {
        return;
    }
    // The boost sets this kind's interval, so it starts first and the cycle never sees 0.
    if (kind == BULLET_TYPE::ATTACKSPEED) {
        StartTask("CoAttackSpeedTimer", CoAttackSpeedTimer());
    }
    StartTask("CoAttack", CoAttack());
}

// Shuts the tank down: tasks and range first, so no new target or shot arrives, then the component
// of a special kind, and last the buffs given to others.
void MyTank::TankDead() {
    _isDead = true;
    StopTask("CoAttack");
    StopTask("CoAttackSpeedTimer");
    if (_tankRange != nullptr) {
        _tankRange->StopSearchTarget();
        _tankRange->StopCheckTarget();
    }
    if (_tankInfo != nullptr) {
        const std::string className = KindClassName(_tankInfo->tankBaseData);
        if (className != "MyTank") {
            // The probe exists just to learn the class behind the name, and is destroyed at the
            // end of this block.
            if (const std::unique_ptr<MyTank> probe = CreateByClassName(className)) {
                const MyTank& kind = *probe;
                const std::type_info& kindType = typeid(kind);
                for (MyTank* tank : GetObject().GetComponents<MyTank>()) {
                    const MyTank& each = *tank;
                    // GetComponents also returns classes derived from MyTank, so the exact type is
                    // compared; a plain MyTank on the same object stays.
                    if (typeid(each) == kindType) {
                        engine::Component::Destroy(tank);
                    }
                }
            }
        }
    }
    RemoveBuff();
    _targetTank = {};
}

void MyTank::GetAttackTaget(EnemyTank* enemyTank) {
    // Kept weakly, so an enemy destroyed by other code reads as null here rather than as a stale
    // pointer.
    _targetTank = engine::MakeWeak(enemyTank);
}

// The death of any enemy other than the current target changes nothing. The target is cleared
// before the search, because the search may report a new one at once and clearing afterwards would
// wipe it.
void MyTank::EnemyTankDead(EnemyTank* deadEnemyTank) {
    if (deadEnemyTank == nullptr || _targetTank.Get() != deadEnemyTank) {
        return;
    }
    _targetTank = {};
    if (_tankRange != nullptr) {
        _tankRange->SearchTarget();
    }
}

void MyTank::SetColor(engine::Color color) {
    if (_tankImage != nullptr) {
        _tankImage->SetColor(color);
    }
}

void MyTank::ShowRange(bool bInShow) {
    if (_tankRange != nullptr) {
        _tankRange->ShowRange(bInShow);
    }
}

// The tank sits in a holder and the holder in a cell, so the cell is two levels up.
engine::Transform* MyTank::CellTransform() const {
    engine::Transform* holder = GetTransform().Parent();
    return holder != nullptr ? holder->Parent() : nullptr;
}

// Grows the tank and waits kWindUpSeconds. Callers scale it back to one after the shot, and must
// look up their target again, since enemies can die during the wait.
engine::FrameTask MyTank::WindUp() {
    engine::ScaleTween::ScaleTo(GetObject(), engine::Vec3::One() * kWindUpScale, kWindUpSeconds);
    float windUp = 0;
    while (windUp < kWindUpSeconds) {
        windUp += engine::Time::Delta();
        co_await engine::NextFrame();
    }
}

::MyBullet* MyTank::TakeBullet() const {
    // A null result means no bullet could be had, and the caller skips the shot.
    if (MyTankController::instance == nullptr) {
        return nullptr;
    }
    ::MyBullet* bullet = MyTankController::instance->GetNextBullet();
    if (bullet == nullptr) {
        return nullptr;
    }
    engine::Transform& bulletTransform = bullet->GetTransform();
    // The parent comes first, since the local scale and position below are relative to the cell.
    // SetData then leaves the bullet switched off until Shoot or PlacedMine launches it.
    bulletTransform.SetParent(CellTransform(), false);
    bulletTransform.SetLocalScale(engine::Vec3::One());
    bulletTransform.SetLocalPosition({});
    bullet->SetData();
    BattleReport::Current().AddShot(_tankInfo);
    return bullet;
}

void MyTank::FireAt(EnemyTank& target, std::int32_t damage) {
    if (::MyBullet* bullet = TakeBullet()) {
        bullet->Shoot(&target.GetTransform(), damage, _tankInfo);
    }
}

// Changes the picture when the angle differs from the last one, sparing a sprite lookup on
// repeated shots at the same angle. The angle is that of tank minus target: a target straight to
// the right gives -90.
void MyTank::FaceTarget(const EnemyTank& target, float& lastAngle) {
    const engine::Vec3 delta = GetTransform().Position() - target.GetTransform().Position();
    const auto angle = static_cast<float>(
        std::atan2(static_cast<double>(delta.x), static_cast<double>(delta.y)) * kDegreesPerRadian);
    if (angle != lastAngle) {
        lastAngle = angle;
        SetTowardImage(GetTowerd(angle));
    }
}

// The virtual entry that TankReady starts. MineTank replaces it with its own loop, while LaserTank
// keeps this one.
engine::FrameTask MyTank::CoAttack() {
    return AttackCycle();
}

// For the DISTANCE kind damage grows with the distance to the target, capped at the base range.
// With range 200, distance 150, skill 2 and attack 100 it is 0.75 * 2 * 100 = 150. AttackCycle
// would fire nothing on an empty result, though each path here returns a figure.
std::optional<std::int32_t> MyTank::ShotDamage() {
    if (_tankInfo == nullptr || _tankInfo->tankBaseData.bulletTypeA != BULLET_TYPE::DISTANCE) {
        return _attackDamage;
    }
    const auto reach = static_cast<float>(_tankInfo->tankBaseData.baseRange);
    // Guards the division below against a zero range.
    if (reach <= 0) {
        return 0;
    }
    const float distance = _tankRange != nullptr ? _tankRange->nowDistanceToTarget : 0.0f;
    const float skill = CustomUtils::Utils::GetBuffValue(_tankInfo);
    return TruncToInt(std::min(distance, reach) / reach * skill *
                      static_cast<float>(_attackDamage));
}

// Adds this frame to the caller's timer and tells whether a shot is due, kIntervalLead before the
// full interval. The caller has to reset the timer. `_attackSpeed` is read each time, so a boost
// takes effect in the middle of a wait.
bool MyTank::AttackIntervalPassed(float& intervalTimer) const {
    if (IsBattlePaused()) {
        return false;
    }
    intervalTimer += engine::Time::Delta();
    return intervalTimer >= _attackSpeed - kIntervalLead;
}

// Loops until its task is stopped: wait for the interval, wait for a target, wind up, shoot, turn
// and shrink back.
engine::FrameTask MyTank::AttackCycle() {
    if (_tankRange != nullptr) {
        _tankRange->SearchTarget();
    }
    float lastAngle = 0;
    float intervalTimer = 0;
    while (true) {
        co_await engine::NextFrame();
        if (!AttackIntervalPassed(intervalTimer)) {
            continue;
        }
        // A due shot waits for a target rather than being lost: it goes as soon as one is there.
        if (_targetTank.Get() == nullptr) {
            continue;
        }
        // The timer does not advance during the wind-up, so the time between shots is the waiting
        // time plus the wind-up.
        intervalTimer = 0;
        co_await WindUp();
        // Read again after the wait, as the target seen before it may be gone.
        EnemyTank* target = _targetTank.Get();
        if (target == nullptr && _tankRange != nullptr) {
            // Lost during the wind-up: the search chooses at once, and the shot goes to the
            // enemy it finds.
            _tankRange->SearchTarget();
            target = _targetTank.Get();
        }
        if (target != nullptr) {
            if (const std::optional<std::int32_t> damage = ShotDamage()) {
                FireAt(*target, *damage);
            }
            FaceTarget(*target, lastAngle);
        }
        // Runs even when no target was left to shoot at; otherwise the tank would stay enlarged.
        engine::ScaleTween::ScaleTo(GetObject(), engine::Vec3::One(), kWindUpSeconds);
    }
}

// Alternates between the normal interval for kBoostWait seconds and one divided by kBoostFactor
// for the tank's skill value in seconds. Paused frames do not count towards the wait.
engine::FrameTask MyTank::CoAttackSpeedTimer() {
    const float boostLength = CustomUtils::Utils::GetBuffValue(_tankInfo);
    // RefreshTankData leaves this kind's interval alone, so the first value has to come from here.
    IntervalFromLevel(_attackSpeed);
    float waitTimer = 0;
    while (true) {
        while (waitTimer < kBoostWait) {
            co_await engine::NextFrame();
            if (!IsBattlePaused()) {
                waitTimer += engine::Time::Delta();
            }
        }
        _attackSpeed /= kBoostFactor;
        float boostTimer = 0;
        while (boostTimer < boostLength) {
            co_await engine::NextFrame();
            boostTimer += engine::Time::Delta();
        }
        // Computed from the level again rather than multiplied back, which avoids rounding drift
        // and picks up a level gained meanwhile.
        IntervalFromLevel(_attackSpeed);
        waitTimer = 0;
    }
}

// Gives this tank's buff to the tanks on the listed blocks. The remembered list is what RemoveBuff
// later walks, so it holds just the blocks that have a tank body now.
void MyTank::OnEventBuffList(const std::vector<TankBlock*>& blockList) {
    if (_tankInfo == nullptr || _tankInfo->tankBaseData.bulletTypeA != BULLET_TYPE::BUFF_ATTACK) {
        return;
    }
    _buff_TargetTankList.clear();
    for (TankBlock* block : blockList) {
        if (block != nullptr && block->myTank() != nullptr &&
            block->myTank()->myTankBody() != nullptr) {
            _buff_TargetTankList.push_back(block);
        }
    }
    // Buffs are filed under the giver's unique index, so two givers of the same kind count
    // separately while one giver calling again does not add up.
    const std::int32_t giver = _tankInfo->tankUniqIndex;
    for (TankBlock* block : _buff_TargetTankList) {
        MyTank* target = block->myTank()->myTankBody();
        const float value = CustomUtils::Utils::GetBuffValue(_tankInfo);
        BuffData buff(BULLET_TYPE::BUFF_ATTACK, target, value, 0);
        if (std::vector<BuffData>* list = target->dic_Buff.find(giver)) {
            // Filed before: it takes this tank's value now (stronger after a merge or a
            // reinforcement), still once per giver.
            auto filed = std::find_if(list->begin(), list->end(), [&](const BuffData& b) {
                return b.bulletType == buff.bulletType;
            });
            if (filed != list->end()) {
                filed->buffValue = buff.buffValue;
            } else {
                list->push_back(std::move(buff));
            }
        } else {
            target->dic_Buff.insert(giver, {std::move(buff)});
        }
        // The new buff changes the target's damage only once its figures are rebuilt.
        target->RefreshTankData();
    }
}

// Takes back the buffs this tank gave, then drops those it received. The tank on a block may have
// changed since, so each is looked up anew, and only one that really held this giver's entry is
// refreshed.
void MyTank::RemoveBuff() {
    if (_tankInfo != nullptr && _tankInfo->tankBaseData.bulletTypeA == BULLET_TYPE::BUFF_ATTACK) {
        const std::int32_t giver = _tankInfo->tankUniqIndex;
        for (TankBlock* block : _buff_TargetTankList) {
            MyTankParent* holder = block != nullptr ? block->myTank() : nullptr;
            MyTank* target = holder != nullptr ? holder->myTankBody() : nullptr;
            if (target != nullptr && target->dic_Buff.erase(giver)) {
                target->RefreshTankData();
            }
        }
    }
    _buff_TargetTankList.clear();
    dic_Buff.clear();
}

// Picks a random segment of the closed path and a point between its ends. Without a controller, a
// path or a valid end point the result is (0, 0).
engine::Vec2 MyTank::GetRandomPointOnWay() const {
    if (GameController::instance == nullptr) {
        return {};
    }
    const std::vector<engine::Transform*>& way = GameController::instance->trans_WayPoint();
    if (way.empty()) {
        return {};
    }
    const int n = static_cast<int>(way.size());
    const int i = engine::Random::Global().Range(0, n);
    // The last way point joins the first: with four points, index 3 pairs with 0.
    const int j = i == n - 1 ? 0 : i + 1;
    if (way[i] == nullptr || way[j] == nullptr) {
        return {};
    }
    const engine::Vec3 a = way[i]->Position();
    const engine::Vec3 b = way[j]->Position();
    // x and y are drawn separately, which puts the point on the segment when that runs along an
    // axis, as from (0, 0) to (0, 5).
    const float x = engine::Random::Global().Range(a.x, b.x);
    const float y = engine::Random::Global().Range(a.y, b.y);
    return {x, y};
}

// BACK selects the picture ending in _front and FRONT the one ending in _back, so a tank fresh
// from InitTank shows its _front picture. An index outside the name table gives an empty name.
std::string MyTank::SpriteNameOf(TOWARD tToward) const {
    const int kind = _tankInfo != nullptr ? _tankInfo->tankBaseData.tankindex : -1;
    if (kind < 0 || kind >= static_cast<int>(ConstValue::TankNameArray.size())) {
        return {};
    }
    const std::string name(ConstValue::TankNameArray[static_cast<std::size_t>(kind)]);
    switch (tToward) {
        case TOWARD::LEFT:
            return "unit_" + name + "_left";
        case TOWARD::BACK:
            return "unit_" + name + "_front";
        case TOWARD::RIGHT:
            return "unit_" + name + "_right";
        case TOWARD::FRONT:
            return "unit_" + name + "_back";
    }
    return {};
}

// When the name is empty or the atlas lacks the picture, the tank keeps the sprite it has instead
// of going blank.
void MyTank::SetTowardImage(TOWARD tToward) {
    if (_tankImage == nullptr) {
        return;
    }
    const std::string name = SpriteNameOf(tToward);
    if (name.empty()) {
        return;
    }
    if (std::shared_ptr<const engine::Sprite> sprite =
            CustomUtils::Utils::GetImageInAtlas("TanksAtlas", name)) {
        _tankImage->SetSprite(std::move(sprite));
    }
}
