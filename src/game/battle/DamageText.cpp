// The damage number's showing: text, clip, and the end task that frees it.
#include "game/battle/DamageText.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ui/Utils.h"

MB_REGISTER_COMPONENT(DamageText);

void DamageText::InitCache() {
    engine::Transform* label = GetTransform().Find("Text");
    _damageText = label != nullptr ? label->GetObject().GetComponent<engine::Text>() : nullptr;
    if (_damageText == nullptr) {
        engine::Log::Warning("DamageText: '" + GetObject().Path() +
                             "' has no child \"Text\" with a text");
    }
    _anim = GetComponent<engine::AnimationPlayer>();
}

void DamageText::InitDamageAndPlay(int damage) {
    _bUseingNow = true;
    if (_damageText != nullptr) {
        _damageText->SetText(CustomUtils::Utils::GetCommaFormat(damage));
    }
    if (_anim != nullptr && _anim->GetClip() != nullptr) {
        _anim->Play();
    }
    GetObject().SetActive(true);
    _coEnd = StartTask("CheckEndTime", CheckEndTime());
    if (!_coEnd) {
        _bUseingNow = false;  // the object is off in the hierarchy: nothing can end the showing
    }
}

void DamageText::Hide() {
    _coEnd.Stop();
    // Switching off stops the end task, so the number is freed here or it would stay taken.
    _bUseingNow = false;
    GetObject().SetActive(false);
}

engine::FrameTask DamageText::CheckEndTime() {
    const float length =
        _anim != nullptr && _anim->GetClip() != nullptr ? _anim->ClipLength() : 0.0f;
    co_await engine::WaitSeconds(length);
    _bUseingNow = false;
    Del_FinishAnim();
}
