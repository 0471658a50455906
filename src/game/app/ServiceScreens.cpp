// Making the service screens and handing them the back key while they are shown.
#include "game/app/ServiceScreens.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/scene/ComponentRegistry.h"

MB_REGISTER_COMPONENT(ServiceScreens, [](engine::ComponentFields<ServiceScreens>& f) {
    f.Add("board", &ServiceScreens::board).Add("advert", &ServiceScreens::advert);
});

void ServiceScreens::Awake() {
    GetObject().KeepAcrossSceneChanges();
    for (const auto& screen : {board, advert}) {
        if (screen == nullptr) {
            engine::Log::Error("ServiceScreens: '" + GetObject().Path() +
                               "' lacks a screen template; that service shows nothing");
            continue;
        }
        (void)screen->Instantiate(&GetObject().GetTransform());
    }
}

void ServiceScreens::TakeBackKeyWhile(engine::Component& owner, bool (*shown)(), void (*taken)()) {
    if (!engine::Engine::HasCurrent()) {
        return;
    }
    engine::Input& input = engine::Input::Of(engine::Engine::Current());
    // Listeners hear the key in the input step, before any update or frame task reads it.
    input.Events().Connect(owner, [shown, taken, &input](const engine::InputEvent& event) {
        if (event.kind != engine::InputEventKind::BackKey || !shown()) {
            return;
        }
        input.TakeBackKey();
        if (taken != nullptr) {
            taken();
        }
    });
}
