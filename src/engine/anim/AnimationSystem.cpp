// Membership and the per-frame step of animation players, tweens and particle effects.
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Keeps a list of members for each stage and steps them once a frame, one stage after another.
// Of() finds or makes an engine's system through this registry, and the engine's Animation hook
// then calls Step(). Members hold a back pointer and a slot index, which Add(), Remove() and
// Compact() must keep in line with the lists. While Step() runs, a leaving member's slot is only
// set to nullptr, and compaction waits until the loops are done.
std::vector<std::pair<const Engine*, AnimationSystem*>>& Registry() {
    static std::vector<std::pair<const Engine*, AnimationSystem*>> registry;
    return registry;
}

std::size_t Index(AnimationSystem::Stage stage) {
    return static_cast<std::size_t>(stage);
}

}  // namespace

AnimationSystem::Member::~Member() {
    LeaveAnimation();
}

void AnimationSystem::Member::JoinAnimation(Stage stage) {
    if (_system != nullptr) {
        return;
    }
    if (AnimationSystem* system = AnimationSystem::Current()) {
        system->Add(*this, stage);
    }
}

void AnimationSystem::Member::LeaveAnimation() {
    if (_system != nullptr) {
        _system->Remove(*this);
    }
}

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    for (const auto& [owner, system] : Registry()) {
        if (owner == &engine) {
            return *system;
        }
    }
    // The hook's callable is the owner (see the design note in the header).
    std::shared_ptr<AnimationSystem> system(new AnimationSystem(engine));
    // The hook keeps its own copy of the shared_ptr, so this reference stays valid after the local
    // one goes out of scope.
    AnimationSystem& raw = *system;
    engine.Hooks(FramePhase::Animation).Connect(engine, [system, &engine] {
        system->Step(engine.GetTime().DeltaTime());
    });
    return raw;
}

AnimationSystem* AnimationSystem::Current() {
    if (!Engine::HasCurrent()) {
        Log::Error("no animation system: no engine is running");
        return nullptr;
    }
    return &Of(Engine::Current());
}

AnimationSystem::AnimationSystem(Engine& engine) {
    Registry().emplace_back(&engine, this);
}

AnimationSystem::~AnimationSystem() {
    // Clears the back pointers so that a member outliving the system does not call Remove() on
    // freed memory from its own destructor.
    for (auto& stage : _members) {
        for (Member* member : stage) {
            if (member != nullptr) {
                member->_system = nullptr;
            }
        }
    }
    std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
}

void AnimationSystem::Add(Member& member, Stage stage) {
    auto& list = _members[Index(stage)];
    member._system = this;
    member._stage = stage;
    member._slot = list.size();
    list.push_back(&member);
}

void AnimationSystem::Remove(Member& member) {
    _members[Index(member._stage)][member._slot] = nullptr;
    member._system = nullptr;
    ++_vacant;
    if (!_stepping) {
        Compact();
    }
}

void AnimationSystem::Compact() {
    if (_vacant == 0) {
        return;
    }
    // Erasing moves later members down, so slots are renumbered: in [A, null, C], C goes from slot
    // 2 to 1. With a stale slot, Remove() would clear the wrong entry.
    for (auto& list : _members) {
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i]->_slot = i;
        }
    }
    _vacant = 0;
}

void AnimationSystem::Step(float deltaTime) {
    if (_stepping) {
        Log::Error("AnimationSystem: Step called during a step; ignored");
        return;
    }
    _stepping = true;
    for (auto& list : _members) {
        // Members joining during the step are appended past `count` and wait for the next one.
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Read anew at each turn, since an earlier member's step may have emptied this slot.
            if (Member* member = list[i]) {
                member->AnimationStep(deltaTime);
            }
        }
    }
    _stepping = false;
    Compact();
}

bool AnimationSystem::AwaitsDestruction(const Component& component) {
    if (component.IsDestroyed()) {
        return true;
    }
    // Starts at the component's own transform, so its own object is checked before its ancestors.
    for (const Transform* t = &component.GetTransform(); t != nullptr; t = t->Parent()) {
        if (t->GetObject().IsDestroyed()) {
            return true;
        }
    }
    return false;
}

std::size_t AnimationSystem::MemberCount(Stage stage) const {
    const auto& list = _members[Index(stage)];
    // Counts non-null entries because size() would include members that left during the running
    // step.
    return static_cast<std::size_t>(std::count_if(
        list.begin(), list.end(), [](const Member* member) { return member != nullptr; }));
}

}  // namespace engine
