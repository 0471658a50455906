// Drawing order and lanes of the walking enemies.
#include "game/battle/EnemyDrawOrder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/EnemyTank.h"
#include "game/battle/GameController.h"

MB_REGISTER_COMPONENT(EnemyDrawOrder);

namespace {

// The children of an enemy that are drawn and slide with its lane.
constexpr std::array<const char*, 2> kDrawnParts = {"Image", "HpBarBG"};

}  // namespace

engine::Vec2 EnemyDrawOrder::DrawOffsetOf(const EnemyTank* enemy) const {
    const auto found = _walkers.find(enemy);
    return found != _walkers.end() ? found->second.offset : engine::Vec2{};
}

engine::Vec2 EnemyDrawOrder::Heading(const EnemyTank& enemy) {
    const GameController* game = GameController::instance;
    if (game == nullptr || game->trans_WayPoint().empty()) {
        return {0, -1};
    }
    const auto& way = game->trans_WayPoint();
    const int next = enemy.nextWayindex();
    const engine::Transform* to = way[static_cast<std::size_t>(std::max(next, 0)) % way.size()];
    if (to == nullptr) {
        return {0, -1};
    }
    const engine::Vec2 delta = to->LocalPosition().XY() - enemy.GetTransform().LocalPosition().XY();
    const float length = delta.Length();
    return length > 1e-3f ? delta / length : engine::Vec2{0, -1};
}

void EnemyDrawOrder::Place(EnemyTank& enemy, Walker& walker) const {
    const engine::Vec2 heading = Heading(enemy);
    const engine::Vec2 target =
        engine::Vec2{-heading.y, heading.x} * (kLaneOffset * static_cast<float>(walker.lane));
    // A part that is not where this component left it was placed anew by the enemy's own
    // set-up (a pooled enemy walking again): that is its resting place from now on.
    for (std::size_t i = 0; i < kDrawnParts.size(); ++i) {
        if (const engine::Transform* child = enemy.GetTransform().Find(kDrawnParts[i])) {
            if (child->LocalPosition().XY() != walker.rest[i] + walker.offset) {
                walker.rest[i] = child->LocalPosition().XY();
                walker.offset = {};
            }
        }
    }
    const engine::Vec2 gap = target - walker.offset;
    const float step = kSlideSpeed * engine::Time::Delta();
    walker.offset = gap.Length() <= step ? target : walker.offset + gap / gap.Length() * step;
    for (std::size_t i = 0; i < kDrawnParts.size(); ++i) {
        if (engine::Transform* child = enemy.GetTransform().Find(kDrawnParts[i])) {
            const engine::Vec2 at = walker.rest[i] + walker.offset;
            child->SetLocalPosition({at.x, at.y, child->LocalPosition().z});
        }
    }
}

void EnemyDrawOrder::SortByHeight() {
    engine::Transform& parent = GetTransform();
    std::vector<engine::Transform*> children;
    children.reserve(parent.ChildCount());
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        children.push_back(parent.GetChild(i));
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const engine::Transform* a, const engine::Transform* b) {
                         return a->LocalPosition().y > b->LocalPosition().y;
                     });
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->SiblingIndex() != static_cast<int>(i)) {
            children[i]->SetSiblingIndex(static_cast<int>(i));
        }
    }
}

void EnemyDrawOrder::Update() {
    engine::Transform& parent = GetTransform();
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        auto* enemy = parent.GetChild(i)->GetObject().GetComponent<EnemyTank>();
        if (enemy == nullptr) {
            continue;
        }
        if (enemy->isDead() || !enemy->GetObject().ActiveInHierarchy()) {
            // A pooled enemy gets a new lane when it walks again; its parts go back first, so
            // that its set-up finds them where its template has them.
            const auto gone = _walkers.find(enemy);
            if (gone != _walkers.end()) {
                for (std::size_t k = 0; k < kDrawnParts.size(); ++k) {
                    if (engine::Transform* child = enemy->GetTransform().Find(kDrawnParts[k])) {
                        const engine::Vec2 at = gone->second.rest[k];
                        child->SetLocalPosition({at.x, at.y, child->LocalPosition().z});
                    }
                }
                _walkers.erase(gone);
            }
            continue;
        }
        auto [found, isNew] = _walkers.try_emplace(enemy);
        if (isNew) {
            // Lanes in the order middle, left, right, so a wave fans out across the road.
            constexpr int kOrder[] = {0, 1, -1};
            found->second.lane = kOrder[_nextLane];
            _nextLane = (_nextLane + 1) % 3;
        }
        Place(*enemy, found->second);
    }
    SortByHeight();
}
