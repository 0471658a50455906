// Clip lookup, playback state and the per-frame step of an animation player.
#include "engine/anim/AnimationPlayer.h"

#include <string>
#include <utility>

#include "engine/anim/AnimationClipCodec.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Keeps a list of clips and moves one playing clip through time. Play sets the clip and clock,
// applies the first pose and joins the animation system; each AnimationStep then adds time and
// applies the next pose until Stop leaves the system. Applying a pose can switch objects on or off
// and so call Play or Stop again from inside. Both raise _serial, which lets Apply notice this and
// tell its caller to leave the new state alone.
void AnimationPlayer::DescribeFields(ComponentFields<AnimationPlayer>& fields) {
    fields.Add("clip", &AnimationPlayer::_clip)
        .Add("clips", &AnimationPlayer::_clips)
        .Add("playAutomatically", &AnimationPlayer::_playAutomatically);
}

MB_REGISTER_COMPONENT(AnimationPlayer, &AnimationPlayer::DescribeFields);

void AnimationPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (clip == nullptr) {
        return;
    }
    for (auto& listed : _clips) {
        if (listed != nullptr && listed->Name() == clip->Name()) {
            // Only the list entry changes. _clip and _playing keep what they hold, so Play(name)
            // then finds the new clip while Play() still uses the old default.
            listed = std::move(clip);
            return;
        }
    }
    _clips.push_back(std::move(clip));
}

std::shared_ptr<const AnimationClip> AnimationPlayer::FindClip(std::string_view name) const {
    for (const auto& listed : _clips) {
        if (listed != nullptr && listed->Name() == name) {
            return listed;
        }
    }
    if (_clip != nullptr && _clip->Name() == name) {
        return _clip;
    }
    return nullptr;
}

void AnimationPlayer::SetClip(std::shared_ptr<const AnimationClip> clip) {
    // The list gets a copy because the next line moves from `clip`. For null the list stays as it
    // is and the default is cleared.
    AddClip(clip);
    _clip = std::move(clip);
}

bool AnimationPlayer::SetClip(std::string_view name) {
    auto clip = FindClip(name);
    if (clip == nullptr) {
        Log::Error("AnimationPlayer on '" + GetObject().Path() + "': no clip named '" +
                   std::string(name) + "'");
        return false;
    }
    _clip = std::move(clip);
    return true;
}

bool AnimationPlayer::Play() {
    if (_clip == nullptr) {
        Log::Error("AnimationPlayer on '" + GetObject().Path() + "': no default clip to play");
        return false;
    }
    return Play(_clip);
}

bool AnimationPlayer::Play(std::string_view name) {
    auto clip = FindClip(name);
    if (clip == nullptr) {
        Log::Error("AnimationPlayer on '" + GetObject().Path() + "': no clip named '" +
                   std::string(name) + "' to play");
        return false;
    }
    return Play(std::move(clip));
}

bool AnimationPlayer::Play(std::shared_ptr<const AnimationClip> clip) {
    if (clip == nullptr) {
        Log::Error("AnimationPlayer on '" + GetObject().Path() + "': cannot play a null clip");
        return false;
    }
    AddClip(clip);
    // The clip, clock and serial must all be set before Apply, which samples from them and takes
    // the serial as its mark.
    _playing = std::move(clip);
    _elapsed = 0;
    ++_serial;
    if (!Apply()) {
        return true;  // the first pose switched something that already decided what plays
    }
    // On an object that is off, _playing stays set and OnEnable joins later.
    if (IsActiveAndEnabled()) {
        JoinAnimation(AnimationSystem::Stage::Clips);
    }
    return true;
}

void AnimationPlayer::Stop() {
    // Raised before anything else changes, so an Apply that is still running sees that its clip
    // was stopped.
    ++_serial;
    _playing = nullptr;
    _elapsed = 0;
    LeaveAnimation();
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    return _playing != nullptr && _playing->Name() == name;
}

float AnimationPlayer::ClipTime() const {
    return _playing != nullptr ? _playing->ClipTime(_elapsed) : 0.0f;
}

float AnimationPlayer::ClipLength() const {
    if (_clip == nullptr) {
        Log::Error("AnimationPlayer on '" + GetObject().Path() + "': no default clip");
        return 0;
    }
    return _clip->Length();
}

float AnimationPlayer::ClipLength(std::string_view name) const {
    auto clip = FindClip(name);
    if (clip == nullptr) {
        Log::Error("AnimationPlayer on '" + GetObject().Path() + "': no clip named '" +
                   std::string(name) + "'");
        return 0;
    }
    return clip->Length();
}

void AnimationPlayer::OnEnable() {
    // OnDisable clears _playing, so a clip found here comes from a Play made since then, and it
    // takes precedence over the default clip.
    if (_playing != nullptr) {
        JoinAnimation(AnimationSystem::Stage::Clips);
    } else if (_playAutomatically && _clip != nullptr) {
        Play();
    }
}

void AnimationPlayer::OnDisable() {
    Stop();
}

void AnimationPlayer::AnimationStep(float deltaTime) {
    if (AnimationSystem::AwaitsDestruction(*this)) {
        return;
    }
    _elapsed += deltaTime;
    const std::shared_ptr<const AnimationClip> clip = _playing;  // Apply may stop us
    if (!Apply()) {
        // _playing may now be null or another clip, so the end test below must not run.
        return;
    }
    // Tested after the pose is applied, so the end is always shown: with length 1.5, a step from
    // 1.48 to 1.52 samples at 1.5 and then stops.
    if (clip->Wrap() == AnimationWrap::Once && _elapsed >= clip->Length()) {
        Stop();
    }
}

bool AnimationPlayer::Apply() {
    // This copy keeps the clip alive while Sample runs, even if a Stop from inside drops _playing.
    const std::shared_ptr<const AnimationClip> clip = _playing;
    const std::uint64_t serial = _serial;
    clip->Sample(GetTransform(), clip->ClipTime(_elapsed), &_missing);
    if (serial != _serial) {
        return false;
    }
    LogMissing(_missing);
    return true;
}

void AnimationPlayer::LogMissing(const std::vector<bool>& missing) {
    // Each curve is warned about once, not every frame. The flags start afresh when a different
    // clip plays; playing the same one again does not repeat the warnings.
    if (_warnedClip != _playing.get()) {
        _warnedClip = _playing.get();
        _warned.assign(missing.size(), false);
    }
    for (std::size_t n = 0; n < missing.size() && n < _warned.size(); ++n) {
        if (missing[n] && !_warned[n]) {
            _warned[n] = true;
            const AnimationCurve& curve = _playing->Curves()[n];
            // Sample sets the same flag for a missing object and for a missing ColorTarget, so the
            // path is looked up again to tell which it was.
            const bool found = curve.path.empty() || GetTransform().Find(curve.path) != nullptr;
            Log::Warning("AnimationPlayer on '" + GetObject().Path() + "': clip '" +
                         _playing->Name() + "' curve " + std::to_string(n) + ": no " +
                         (found ? "colour component on " : "object at ") + "'" +
                         (curve.path.empty() ? "." : curve.path) + "'");
        }
    }
}

}  // namespace engine
