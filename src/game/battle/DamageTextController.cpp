// Handing out damage numbers: the first free one in creation order, else a new one.
#include "game/battle/DamageTextController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"

MB_REGISTER_COMPONENT(DamageTextController, [](engine::ComponentFields<DamageTextController>& f) {
    f.Add("damageTextTemplate", &DamageTextController::damageTextTemplate);
});

void DamageTextController::Init() {
    BaseController::Init();
    instance = this;
    _damageTextList.clear();
}

void DamageTextController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void DamageTextController::ShowDamageText(engine::Transform* parent, int damage) {
    if (parent == nullptr) {
        engine::Log::Warning("DamageTextController: a damage number for no object");
        return;
    }
    DamageText* number = nullptr;
    for (DamageText* candidate : _damageTextList) {
        if (!candidate->bUseingNow()) {
            number = candidate;
            break;
        }
    }
    if (number == nullptr) {
        if (damageTextTemplate == nullptr) {
            engine::Log::Warning("DamageTextController: '" + GetObject().Path() +
                                 "' has no damage number template");
            return;
        }
        engine::SceneObject* made = damageTextTemplate->Instantiate(&GetTransform());
        if (made == nullptr) {
            return;
        }
        number = made->GetComponent<DamageText>();
        if (number == nullptr) {
            engine::Log::Warning("DamageTextController: template '" + damageTextTemplate->File() +
                                 "' has no DamageText");
            engine::SceneObject::Destroy(made);  // or every later hit would make another
            return;
        }
        _damageTextList.push_back(number);
        number->InitCache();
    }
    const engine::Vec3 at = parent->LocalPosition();
    const int offset = engine::Random::Global().Range(-35, 35);
    number->GetTransform().SetLocalPosition({at.x + static_cast<float>(offset), at.y, 0});
    number->InitDamageAndPlay(damage);
}

engine::FrameTask DamageTextController::ResetGame() {
    for (DamageText* number : _damageTextList) {
        number->Hide();
    }
    co_await engine::NextFrame();
}
