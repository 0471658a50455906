// Costs of UI pointer input: a press and release dispatched over a 500-object UI tree.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

LayoutRect* Rect(const std::string& name, SceneObject* parent, Vec2 size, Vec2 at) {
    SceneObject* object = SceneObject::Create(name, &parent->GetTransform());
    auto* rect = object->AddComponent<LayoutRect>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
}

/// A camera canvas with 20 panels of 12 buttons, each with a label: 20 + 240 + 240 = 500
/// objects under the canvas. Returns the screen points of the first and last button drawn.
struct Tree {
    Vec2 firstDrawn;
    Vec2 lastDrawn;
    long* clicks;
};

Tree BuildTree(long& clicks) {
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    SceneObject* root = SceneObject::Create("UICanvas");
    root->AddComponent<LayoutRect>();
    root->AddComponent<CanvasScaler>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    for (int p = 0; p < 20; ++p) {
        // Panels 1 to 19 overlap in four rows, so the pointer meets several; panel 0 lies
        // alone below them.
        const float y = p == 0 ? -740.0f : -250.0f + 300.0f * static_cast<float>(p % 4);
        LayoutRect* panel = Rect("Panel" + std::to_string(p), root, {1000, 440}, {0, y});
        panel->GetObject().AddComponent<Image>();
        for (int b = 0; b < 12; ++b) {
            LayoutRect* button = Rect("Button" + std::to_string(b), &panel->GetObject(), {240, 200},
                                      {-375.0f + 250.0f * (b % 4), 110.0f - 110.0f * (b / 4)});
            button->GetObject().AddComponent<Image>();
            auto* widget = button->GetObject().AddComponent<Button>();
            widget->onClick.Connect(*widget, [&clicks] { ++clicks; });
            LayoutRect* label = Rect("Label", &button->GetObject(), {200, 60}, {0, 0});
            label->GetObject().AddComponent<Text>()->SetText("BUTTON");
        }
    }
    // Panel 0's first button is drawn first of all; panel 19's last button last.
    return {{540 - 375, 960 - 740 + 110}, {540 + 375, 960 - 250 + 300 * 3 - 110}, &clicks};
}

void PressAndRelease(benchmark::State& state, bool lastDrawn) {
    Engine engine;
    long clicks = 0;
    const Tree tree = BuildTree(clicks);
    const Vec2 at = lastDrawn ? tree.lastDrawn : tree.firstDrawn;
    Input& input = Input::Of(engine);
    engine.RunFrame(1.0 / 60.0);
    for (auto _ : state) {
        input.Post({InputEventKind::PointerDown, at, {}});
        input.Post({InputEventKind::PointerUp, at, {}});
        input.DeliverFrame();
    }
    if (clicks != static_cast<long>(state.iterations())) {
        state.SkipWithError("a press and release did not click once");
    }
    state.SetItemsProcessed(state.iterations());
}

/// The topmost button under the pointer is the last drawn: the walk stops at once.
void BM_PressReleaseTopmostOf500(benchmark::State& state) {
    PressAndRelease(state, true);
}
BENCHMARK(BM_PressReleaseTopmostOf500)->Unit(benchmark::kMicrosecond);

/// The button under the pointer is covered by nothing but lies in the first panel drawn, so
/// the walk passes every later object first.
void BM_PressReleaseDeepestOf500(benchmark::State& state) {
    PressAndRelease(state, false);
}
BENCHMARK(BM_PressReleaseDeepestOf500)->Unit(benchmark::kMicrosecond);

}  // namespace
