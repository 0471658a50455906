// The animation step of one engine: advances playing animation players, then running tweens,
// then live particle effects, once a frame in FramePhase::Animation with scaled time.
//
// Design. Each Engine has at most one AnimationSystem, made on first use by Of(). As with the
// physics world, the frame hook's callable holds the only owning reference, so the system is
// freed with the engine's hooks, after every scene object (and so every member) is gone; a
// registry keyed by Engine* finds it again and forgets it in its destructor.
//
// Components take part by deriving from AnimationSystem::Member and joining while they have
// something to do (a clip playing, a tween running, particles alive); idle ones cost nothing.
// Within a stage members step in the order they joined. A member that joins during a step is
// first stepped in the next frame; one that leaves during a step (its own step included, or
// another member's callback switching it off) is not stepped again. Slots are compacted after
// the step, never during it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace engine {

class Component;
class Engine;

class AnimationSystem {
  public:
    enum class Stage { Clips, Tweens, Particles };
    static constexpr std::size_t kStageCount = 3;

    /// The base of a component the system steps.
    class Member {
      public:
        Member() = default;
        virtual ~Member();
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

      protected:
        /// Starts being stepped in the running engine's system (no-op when already in one).
        /// Logged and refused when no engine runs.
        void JoinAnimation(Stage stage);
        /// Stops being stepped; safe to call at any time, also from inside the own step.
        void LeaveAnimation();
        [[nodiscard]] bool InAnimation() const { return _system != nullptr; }
        /// One frame of `deltaTime` scaled seconds.
        virtual void AnimationStep(float deltaTime) = 0;

      private:
        friend class AnimationSystem;
        AnimationSystem* _system = nullptr;
        Stage _stage = Stage::Clips;
        std::size_t _slot = 0;
    };

    /// The system of `engine`, made on first use; it lives as long as the engine.
    [[nodiscard]] static AnimationSystem& Of(Engine& engine);
    /// The system of the running engine, or nullptr (logged) when no engine runs.
    [[nodiscard]] static AnimationSystem* Current();

    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// Steps every member by `deltaTime` scaled seconds; the engine calls it each frame with the
    /// frame's scaled delta. A call from inside a step is refused (logged).
    void Step(float deltaTime);
    /// True when `component`, its object or an ancestor waits for destruction at the end of the
    /// frame; members skip their step then, so nothing animates (or calls back) on its way out.
    [[nodiscard]] static bool AwaitsDestruction(const Component& component);
    /// Members of a stage taking part now.
    [[nodiscard]] std::size_t MemberCount(Stage stage) const;
    /// The next of a fixed sequence of seeds for effects that have none of their own, so each
    /// run of an engine gives the same effects without drawing from the game's generator.
    [[nodiscard]] std::uint64_t NextEffectSeed() { return _effectSeeds.NextU64(); }

  private:
    explicit AnimationSystem(Engine& engine);

    void Add(Member& member, Stage stage);
    void Remove(Member& member);
    void Compact();

    std::array<std::vector<Member*>, kStageCount> _members;  // nullptr where one left
    std::size_t _vacant = 0;
    bool _stepping = false;
    Random _effectSeeds{0xeffec7};
};

}  // namespace engine
