// The engine's component types, listed once; each .cpp defines its Register...Component().
#include "engine/app/EngineComponents.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/resources/AudioClip.h"

namespace engine {

// Joins the engine's component types and its sound decoder to the program through one explicit
// call. The register functions have no header: they are declared here by hand, so a new component
// needs both a declaration and a call in the function below, and a declaration without a matching
// definition shows up when linking.
void RegisterAnimationPlayerComponent();
void RegisterAudioSourceComponent();
void RegisterBoxAreaComponent();
void RegisterButtonComponent();
void RegisterCameraComponent();
void RegisterCanvasComponent();
void RegisterCanvasScalerComponent();
void RegisterCircleAreaComponent();
void RegisterGridLayoutComponent();
void RegisterHitAreaComponent();
void RegisterImageComponent();
void RegisterLayoutRectComponent();
void RegisterParticleEffectComponent();
void RegisterRectMaskComponent();
void RegisterScrollViewComponent();
void RegisterSliderComponent();
void RegisterTextComponent();
void RegisterToggleComponent();
void RegisterToggleGroupComponent();

// No flag remembers an earlier call, so a repeat runs every step again and each registration has
// to accept that.
void RegisterEngineComponents() {
    // AudioClip gets its decoder as a function handed over here, so clips have to be decoded after
    // this line has run.
    AudioClip::SetDecoder(&AudioDecoder::Decode);
    RegisterAnimationPlayerComponent();
    RegisterAudioSourceComponent();
    RegisterBoxAreaComponent();
    RegisterButtonComponent();
    RegisterCameraComponent();
    RegisterCanvasComponent();
    RegisterCanvasScalerComponent();
    RegisterCircleAreaComponent();
    RegisterGridLayoutComponent();
    RegisterHitAreaComponent();
    RegisterImageComponent();
    RegisterLayoutRectComponent();
    RegisterParticleEffectComponent();
    RegisterRectMaskComponent();
    RegisterScrollViewComponent();
    RegisterSliderComponent();
    RegisterTextComponent();
    RegisterToggleComponent();
    RegisterToggleGroupComponent();
}

}  // namespace engine
