// CPU cost of a frame's drawing: filling a draw list with 2,000 sprites (corners from position,
// rotation and scale) and planning its batches, as the UI walker and the batcher do each frame;
// and the UI walker itself over a screen of about 500 widgets.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Camera.h"
#include "engine/render/BatchPlan.h"
#include "engine/render/DrawList.h"
#include "engine/render/UiDrawSource.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

constexpr int kSprites = 2000;

std::vector<std::shared_ptr<const Texture>> Atlases(int count) {
    std::vector<std::shared_ptr<const Texture>> textures;
    for (int i = 0; i < count; ++i) {
        textures.push_back(std::make_shared<const Texture>(
            std::vector<std::uint8_t>(64 * 64 * 4, 255), 64, 64, "bench atlas"));
    }
    return textures;
}

// A sprite of 96 x 96 pixels turned by `degrees` about its centre, as a transform gives it.
Quad Sprite(int i, float degrees) {
    const float cx = static_cast<float>((i * 37) % 1080);
    const float cy = static_cast<float>((i * 53) % 1920);
    const float c = std::cos(degrees * kDegToRad) * 48.0f;
    const float s = std::sin(degrees * kDegToRad) * 48.0f;
    Quad quad;
    quad.corners = {Vec2{cx - c + s, cy - s - c}, Vec2{cx + c + s, cy + s - c},
                    Vec2{cx + c - s, cy + s + c}, Vec2{cx - c - s, cy - s + c}};
    quad.uv = {0.25f, 0.25f, 0.5f, 0.5f};
    quad.color = {1, 1, 1, 0.9f};
    return quad;
}

// Sprites come in runs of 50 per texture (a screen of units, then effects, then interface).
void BM_DrawList2000SpritesInTextureRuns(benchmark::State& state) {
    const auto textures = Atlases(4);
    DrawList list;
    BatchPlan plan;
    float angle = 0;
    for (auto _ : state) {
        list.Clear();
        for (int i = 0; i < kSprites; ++i) {
            list.AddQuad(Sprite(i, angle), textures[static_cast<std::size_t>((i / 50) % 4)]);
        }
        plan.Build(list);
        benchmark::DoNotOptimize(plan.Batches().data());
        angle += 1.0f;
    }
    state.counters["batches"] = static_cast<double>(plan.Batches().size());
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_DrawList2000SpritesInTextureRuns)->Unit(benchmark::kMicrosecond);

// Submitted out of layer order, so the plan has to sort; half of them are radial fills.
void BM_DrawList2000SpritesLayersAndFills(benchmark::State& state) {
    const auto textures = Atlases(2);
    DrawList list;
    BatchPlan plan;
    for (auto _ : state) {
        list.Clear();
        for (int i = 0; i < kSprites; ++i) {
            Quad quad = Sprite(i, 0);
            quad.layer = i % 3;
            const auto& texture = textures[static_cast<std::size_t>(i % 3 == 2 ? 1 : 0)];
            if (i % 2 == 0) {
                list.AddFilledQuad(
                    quad, texture,
                    {QuadFillMethod::Radial360, static_cast<float>(i % 100) / 100.0f, 0, true});
            } else {
                list.AddQuad(quad, texture);
            }
        }
        plan.Build(list);
        benchmark::DoNotOptimize(plan.Batches().data());
    }
    state.counters["batches"] = static_cast<double>(plan.Batches().size());
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_DrawList2000SpritesLayersAndFills)->Unit(benchmark::kMicrosecond);

LayoutRect* Widget(const std::string& name, SceneObject* parent, Vec2 size, Vec2 at) {
    SceneObject* object = SceneObject::Create(name, &parent->GetTransform());
    auto* rect = object->AddComponent<LayoutRect>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
}

Image* Picture(const std::string& name, SceneObject* parent, Vec2 size, Vec2 at,
               std::shared_ptr<const engine::Sprite> sprite) {
    auto* image = Widget(name, parent, size, at)->GetObject().AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    return image;
}

Text* Label(const std::string& name, SceneObject* parent, Vec2 at, std::string text) {
    auto* label = Widget(name, parent, {200, 50}, at)->GetObject().AddComponent<Text>();
    label->SetFontPath("DejaVuSans");  // from the system's font folder, see below
    label->SetFontSize(36);
    label->SetAlignment(TextAlignment::MiddleCenter);
    label->SetText(std::move(text));
    return label;
}

// A shop-like screen: 24 cards (a plain panel, a frame, an icon, a level gauge, three stars, a
// buy button, a name, a level and a price: 12 widgets each) and a masked list of 200 icons,
// 24 x 12 + 200 + 2 = 490 widgets, drawn at 1080 x 1920. Every sprite comes from one atlas; the
// texts share one glyph page, so each card switches texture several times.
void BM_UiWalker500Widgets(benchmark::State& state) {
    Resources fonts({"/usr/share/fonts/truetype/dejavu"});
    Resources::SetInstance(&fonts);
    {
        Engine engine;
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

        const auto atlas = Atlases(1)[0];
        std::vector<std::shared_ptr<const engine::Sprite>> sprites;
        for (int i = 0; i < 16; ++i) {
            sprites.push_back(std::make_shared<const engine::Sprite>(
                "sprite" + std::to_string(i), atlas,
                PixelRect{(i % 4) * 16, (i / 4) * 16, 16, 16}));
        }
        for (int c = 0; c < 24; ++c) {
            const Vec2 at{-360.0f + 360.0f * static_cast<float>(c % 3),
                          800.0f - 150.0f * static_cast<float>(c / 3)};
            SceneObject* card =
                &Widget("Card" + std::to_string(c), root, {340, 140}, at)->GetObject();
            card->AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.3f, 1});
            Picture("Frame", card, {340, 140}, {}, sprites[0]);
            Picture("Icon", card, {100, 100}, {-110, 0}, sprites[1 + c % 14]);
            Image* gauge = Picture("Gauge", card, {180, 20}, {60, -40}, sprites[15]);
            gauge->SetImageType(ImageType::Filled);
            gauge->SetFillMethod(FillMethod::Horizontal);
            gauge->SetFillAmount(static_cast<float>(c % 10) / 10.0f);
            for (int s = 0; s < 3; ++s) {
                Picture("Star" + std::to_string(s), card, {30, 30},
                        {20.0f + 35.0f * static_cast<float>(s), 40}, sprites[2]);
            }
            SceneObject* buy = &Picture("Buy", card, {120, 50}, {110, 0}, sprites[3])->GetObject();
            Label("Name", card, {40, 10}, "Tank " + std::to_string(c));
            Label("Level", card, {-110, -55}, "Lv." + std::to_string(c % 30));
            Label("Price", buy, {}, std::to_string(100 * c));
        }
        LayoutRect* list = Widget("List", root, {1000, 500}, {0, -600});
        list->GetObject().AddComponent<RectMask>();
        for (int i = 0; i < 200; ++i) {
            Picture("Item" + std::to_string(i), &list->GetObject(), {90, 90},
                    {-450.0f + 100.0f * static_cast<float>(i % 10),
                     200.0f - 100.0f * static_cast<float>(i / 10)},
                    sprites[static_cast<std::size_t>(i % 16)]);
        }
        engine.RunFrames(1);

        UiSystem& ui = UiSystem::Of(engine);
        UiDrawSource walker;
        DrawList drawList;
        BatchPlan plan;
        for (auto _ : state) {
            drawList.Clear();
            walker.Draw(ui, drawList, 1080, 1920);
            plan.Build(drawList);
            benchmark::DoNotOptimize(plan.Batches().data());
        }
        const UiDrawCounts& counts = walker.LastCounts();
        state.counters["images"] = counts.images;
        state.counters["texts"] = counts.texts;
        state.counters["items"] = static_cast<double>(drawList.Items().size());
        state.counters["drawCalls"] = static_cast<double>(plan.Batches().size());
    }
    Resources::SetInstance(nullptr);
}
BENCHMARK(BM_UiWalker500Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
