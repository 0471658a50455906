// Drawing the local advert and pausing the game under it.
#include "game/app/AdvertOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/platform/AdvertServiceLocal.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/ServiceScreens.h"
#include "game/ui/NullSafe.h"

// Mirrors the local provider's advert state onto a scene object and the mixer's pause. Update
// polls the provider every frame and hands the result to SetShown, which acts on a change only,
// while the two texts are refilled for as long as the advert plays. The skip button just tells the
// provider; the screen goes once Update finds the advert no longer visible.
MB_REGISTER_COMPONENT(AdvertOverlay, [](engine::ComponentFields<AdvertOverlay>& f) {
    f.Add("screen", &AdvertOverlay::screen)
        .Add("countdown", &AdvertOverlay::countdown)
        .Add("hint", &AdvertOverlay::hint)
        .Add("skip", &AdvertOverlay::skip);
});

engine::AdvertServiceLocal* AdvertOverlay::LocalProvider() {
    // The cast gives nullptr when another provider is in use, so callers check the result first.
    return dynamic_cast<engine::AdvertServiceLocal*>(&engine::AdvertService::Instance());
}

bool AdvertOverlay::Playing() {
    const engine::AdvertServiceLocal* local = LocalProvider();
    return local != nullptr && local->GetOverlay().visible;
}

void AdvertOverlay::Awake() {
    // Hidden directly, because SetShown(false) would return early while _shown is still false.
    null_safe::Show(screen, false);
    if (skip != nullptr) {
        skip->InitButton([] {
            if (engine::AdvertServiceLocal* local = LocalProvider()) {
                local->PressSkip();
            }
        });
    }
    // The advert has no back button of its own: the key does nothing while it plays.
    ServiceScreens::TakeBackKeyWhile(*this, &Playing);
}

void AdvertOverlay::Update() {
    const engine::AdvertServiceLocal* local = LocalProvider();
    const bool playing = local != nullptr && local->GetOverlay().visible;
    SetShown(playing);
    if (!playing) {
        return;
    }
    const auto& overlay = local->GetOverlay();
    // Rounded up, so 4.2 s left reads 5 and 0 appears only once no time remains.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, overlay.remainingSeconds)));
    null_safe::SetText(countdown, std::to_string(seconds));
    null_safe::SetText(hint, overlay.kind == engine::AdvertServiceLocal::Kind::Rewarded
                                 ? "Watch to the end for your reward"
                                 : "The game goes on after the advert");
}

void AdvertOverlay::OnDestroy() {
    // Lifts the pause if the object goes away in mid-advert, when no further Update would do it.
    SetShown(false);
}

void AdvertOverlay::SetShown(bool shown) {
    if (shown == _shown) {
        return;
    }
    _shown = shown;
    null_safe::Show(screen, shown);
    engine::Mixer::Instance().SetPaused(shown);
}
