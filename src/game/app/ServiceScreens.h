// The screens of the platform's local service providers (the advert overlay, the leaderboard's
// board), drawn with the game's UI above everything else and kept for the whole run.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/ObjectTemplate.h"

class ServiceScreens : public engine::Component {
  public:
    /// The screens, made in this order under this object (later ones are drawn on top).
    std::shared_ptr<const engine::ObjectTemplate> board;
    std::shared_ptr<const engine::ObjectTemplate> advert;

    /// Lets a screen keep the back key while it is shown: `shown()` is asked when the key
    /// comes, and when it answers true `taken()` runs (when given) and nothing else in the game
    /// sees the key that frame. The check lasts as long as `owner`.
    static void TakeBackKeyWhile(engine::Component& owner, bool (*shown)(),
                                 void (*taken)() = nullptr);

  protected:
    void Awake() override;
};
