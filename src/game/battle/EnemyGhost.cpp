// The kill ghost: frames "enemy_Ghost_front_1..3..1" from the chapter's monster atlas.
#include "game/battle/EnemyGhost.h"

#include <array>
#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"

// Shows a short run of sprites on the image of the first child and then returns itself to the
// pool. Init must come before PlayAnim, as it supplies the atlas, the image and the parent that
// marks a ghost as idle. PlayAnim starts the CoPlay task, which ends by calling Hide.
MB_REGISTER_COMPONENT(EnemyGhost, [](engine::ComponentFields<EnemyGhost>& f) {
    f.Add("changeTime", &EnemyGhost::changeTime);
});

void EnemyGhost::Init(int chapterNum, engine::Transform* transParent) {
    _atlas =
        engine::Resources::Instance().LoadAtlas("Monsters_chapter" + std::to_string(chapterNum));
    engine::Transform* first =
        GetTransform().ChildCount() > 0 ? GetTransform().GetChild(0) : nullptr;
    _sprites = first != nullptr ? first->GetObject().GetComponent<engine::Image>() : nullptr;
    if (_sprites == nullptr) {
        engine::Log::Warning("EnemyGhost: '" + GetObject().Path() +
                             "' has no image on its first child");
    }
    _parent = transParent;
}

void EnemyGhost::PlayAnim() {
    GetObject().SetActive(true);
    // A run still going would keep switching sprites beside the new one and hide the ghost too
    // early.
    StopTask("CoPlay");
    if (_sprites != nullptr) {
        _sprites->GetTransform().SetLocalPosition({0, 0, 0});
    }
    if (auto* anim = GetComponent<engine::AnimationPlayer>(); anim != nullptr && anim->GetClip()) {
        anim->Play();
    }
    StartTask("CoPlay", CoPlay());
}

void EnemyGhost::Hide() {
    StopTask("CoPlay");
    if (_parent != nullptr) {
        GetTransform().SetParent(_parent, true);
    }
    GetObject().SetActive(false);
}

engine::FrameTask EnemyGhost::CoPlay() {
    // Frame 3 fills two steps in the middle, so with a changeTime of 0.1 the ghost shows for at
    // least 0.6 s.
    static constexpr std::array<int, 6> kFrames = {1, 2, 3, 3, 2, 1};
    for (int frame : kFrames) {
        if (_atlas != nullptr && _sprites != nullptr) {
            if (auto sprite = _atlas->GetSprite("enemy_Ghost_front_" + std::to_string(frame))) {
                _sprites->SetSprite(std::move(sprite));
            }
        }
        co_await engine::WaitSeconds(changeTime);
        co_await engine::NextFrame();
    }
    Hide();
}
