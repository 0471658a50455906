// The short ghost animation played where an enemy died; it hides itself and goes back to its
// idle parent when its six frames have been shown.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Transform.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/ui/Image.h"

class EnemyGhost : public engine::Component {
  public:
    /// Seconds of scaled time each ghost frame is shown for (plus one frame).
    float changeTime = 0.1f;

    /// Loads the chapter's monster atlas, takes the image of the first child and keeps
    /// `transParent` as the place to return to when hidden.
    void Init(int chapterNum, engine::Transform* transParent);
    /// Switches the ghost on and plays its clip and its frames from the start.
    void PlayAnim();
    /// Stops the frames, moves the ghost back under its idle parent and switches it off.
    void Hide();

    [[nodiscard]] engine::Image* GhostImage() const { return _sprites; }

  private:
    engine::FrameTask CoPlay();

    std::shared_ptr<const engine::SpriteAtlas> _atlas;
    engine::Image* _sprites = nullptr;
    engine::Transform* _parent = nullptr;
};
