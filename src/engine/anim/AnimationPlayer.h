// Plays animation clips on its object: a list of clips found by name, a default clip that can
// start by itself when the object is switched on, and one clip playing at a time.
//
// A clip plays from its start in scaled time; the first pose is applied by Play itself, and
// every frame's animation step applies the next. A "once" clip ends on its exact last pose and
// stops; a "loop" clip wraps until stopped. Switching the object (or the player) off stops
// playback and leaves the pose where it was. Play on an object that is off prepares the clip
// and starts it when the object comes on; with the play-automatically flag the default clip
// starts on every switching on, unless a Play came first.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class ComponentFields;

class AnimationPlayer : public Component, private AnimationSystem::Member {
  public:
    /// Adds `clip` to the list; a listed clip of the same name is replaced. Null is ignored.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    /// The listed clips, in order (the default clip is found by name even when not listed).
    [[nodiscard]] const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const {
        return _clips;
    }
    /// The listed clip of that name, else the default clip if it has that name, else nullptr.
    [[nodiscard]] std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;

    /// The default clip (what Play() plays), or nullptr.
    [[nodiscard]] const std::shared_ptr<const AnimationClip>& GetClip() const { return _clip; }
    /// Makes `clip` the default clip and lists it; a playing clip keeps playing.
    void SetClip(std::shared_ptr<const AnimationClip> clip);
    /// Makes the clip of that name the default; false (logged) when there is none.
    bool SetClip(std::string_view name);

    [[nodiscard]] bool PlayAutomatically() const { return _playAutomatically; }
    void SetPlayAutomatically(bool play) { _playAutomatically = play; }

    /// Plays the default clip from its start; false (logged) without one.
    bool Play();
    /// Plays the clip of that name from its start; false (logged) when there is none.
    bool Play(std::string_view name);
    /// Plays `clip` from its start, listing it if needed; false (logged) for null.
    bool Play(std::shared_ptr<const AnimationClip> clip);
    /// Stops playback; the object keeps its current pose.
    void Stop();

    /// True while a clip plays (or waits for the object to come on).
    [[nodiscard]] bool IsPlaying() const { return _playing != nullptr; }
    /// True while the clip of that name plays.
    [[nodiscard]] bool IsPlaying(std::string_view name) const;
    /// The playing clip, or nullptr.
    [[nodiscard]] const AnimationClip* PlayingClip() const { return _playing.get(); }
    /// Seconds into the playing clip (wrapped for a loop), 0 when nothing plays.
    [[nodiscard]] float ClipTime() const;

    /// Seconds of the default clip; 0 (logged) without one.
    [[nodiscard]] float ClipLength() const;
    /// Seconds of the clip of that name; 0 (logged) when there is none.
    [[nodiscard]] float ClipLength(std::string_view name) const;

    /// The fields files may set: "clip", "clips", "playAutomatically".
    static void DescribeFields(ComponentFields<AnimationPlayer>& fields);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void AnimationStep(float deltaTime) override;
    /// Applies the playing clip at the current time; false when sampling changed what plays.
    bool Apply();
    void LogMissing(const std::vector<bool>& missing);

    std::vector<std::shared_ptr<const AnimationClip>> _clips;
    std::shared_ptr<const AnimationClip> _clip;
    bool _playAutomatically = true;

    std::shared_ptr<const AnimationClip> _playing;
    double _elapsed = 0;
    std::uint64_t _serial = 0;  // changes with every Play and Stop
    std::vector<bool> _missing;
    std::vector<bool> _warned;
    const AnimationClip* _warnedClip = nullptr;
};

}  // namespace engine
