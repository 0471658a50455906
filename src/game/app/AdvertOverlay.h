// The local advert provider's full-screen advert: shown while an advert plays, with the seconds
// left and a skip button that ends it without the reward. Under it nothing takes the pointer or
// the back key, and the game's sound is paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ui/CommonButton.h"

namespace engine {
class AdvertServiceLocal;
}

class AdvertOverlay : public engine::Component {
  public:
    /// Set in the template: the full-screen advert (hidden between adverts), the seconds left,
    /// the line saying what watching gives, and the skip button.
    engine::SceneObject* screen = nullptr;
    engine::Text* countdown = nullptr;
    engine::Text* hint = nullptr;
    CommonButton* skip = nullptr;

    /// The local provider when it is the advert service in use, else nullptr (another provider
    /// draws its own adverts).
    [[nodiscard]] static engine::AdvertServiceLocal* LocalProvider();
    /// True while the local provider shows an advert.
    [[nodiscard]] static bool Playing();

  protected:
    void Awake() override;
    /// Follows the provider: shows or hides the advert, pauses or resumes the sound, counts down.
    void Update() override;
    void OnDestroy() override;

  private:
    void SetShown(bool shown);

    bool _shown = false;
};
