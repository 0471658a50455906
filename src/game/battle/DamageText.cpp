// The damage number's showing: text, look, clip, and the end task that frees it.
#include "game/battle/DamageText.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ui/Utils.h"

// Shows one pooled damage number and tells its owner when it may be used again. InitCache must run
// first, as it finds the labels and the player that the showing uses. InitDamageAndPlay then marks
// the number taken, sets its look and starts CheckEndTime, which frees it after the clip's length.
// Hide is the early way out. The in-use flag is what links these steps, and it must be cleared on
// each path that ends a showing.
MB_REGISTER_COMPONENT(DamageText);

namespace {

engine::Color ColourOf(DamageStyle style) {
    switch (style) {
        case DamageStyle::SPLASH:
            return {1.0f, 0.6f, 0.2f, 1};  // #FF9933
        case DamageStyle::POISON:
            return {0.55f, 1.0f, 0.35f, 1};  // #8CFF59
        case DamageStyle::BONUS:
            return {1.0f, 0.32f, 0.36f, 1};  // #FF525C
        case DamageStyle::NORMAL:
            break;
    }
    return {1.0f, 0.88f, 0.3f, 1};  // #FFE14D
}

}  // namespace

float DamageText::ScaleOf(DamageStyle style) {
    switch (style) {
        case DamageStyle::POISON:
            return 0.88f;
        case DamageStyle::BONUS:
            return 1.3f;
        case DamageStyle::NORMAL:
        case DamageStyle::SPLASH:
            break;
    }
    return 1.0f;
}

// With BONUS, 1234 becomes "1,234!". The controller calls this too, so the text it measures for
// placing is the text drawn here.
std::string DamageText::TextOf(int damage, DamageStyle style) {
    std::string text = CustomUtils::Utils::GetCommaFormat(damage);
    if (style == DamageStyle::BONUS) {
        text += "!";
    }
    return text;
}

void DamageText::InitCache() {
    engine::Transform* label = GetTransform().Find("Text");
    _damageText = label != nullptr ? label->GetObject().GetComponent<engine::Text>() : nullptr;
    if (_damageText == nullptr) {
        engine::Log::Warning("DamageText: '" + GetObject().Path() +
                             "' has no child \"Text\" with a text");
    }
    if (engine::Transform* outline = GetTransform().Find("Outline")) {
        // Bounded by both the array and the children: with fewer than four outline children the
        // remaining pointers stay null and are skipped when the text is set.
        for (std::size_t i = 0; i < _outline.size() && i < outline->ChildCount(); ++i) {
            _outline[i] = outline->GetChild(i)->GetObject().GetComponent<engine::Text>();
        }
    }
    _anim = GetComponent<engine::AnimationPlayer>();
}

void DamageText::InitDamageAndPlay(int damage, DamageStyle style) {
    _bUseingNow = true;
    _style = style;
    // The label and its outlines get the same string, or the outline would not match the digits;
    // only the label takes the style's colour.
    const std::string text = TextOf(damage, style);
    if (_damageText != nullptr) {
        _damageText->SetText(text);
        _damageText->SetColor(ColourOf(style));
    }
    for (engine::Text* outline : _outline) {
        if (outline != nullptr) {
            outline->SetText(text);
        }
    }
    const float scale = ScaleOf(style);
    GetTransform().SetLocalScale({scale, scale, 1});
    if (_anim != nullptr && _anim->GetClip() != nullptr) {
        _anim->Play();
    }
    // The object must be on before the task starts, since a task cannot be started on an inactive
    // object.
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
    // Without a player or a clip the length is 0, so the number is freed as soon as that wait ends
    // instead of staying taken.
    const float length =
        _anim != nullptr && _anim->GetClip() != nullptr ? _anim->ClipLength() : 0.0f;
    co_await engine::WaitSeconds(length);
    // Freed before the action is raised, so a listener already sees the number as free and can
    // start it again.
    _bUseingNow = false;
    Del_FinishAnim();
}
