// A fixture for drawing UI trees: the UI test engine and camera, images made in one line, the UI
// walker, the drawn items summarised (box, colour, texture, clip), and the bundled text font put
// where the resources look for it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/UiDrawSource.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::test {

/// One drawn item as seen on the target.
struct DrawnItem {
    Rect box;  // of its vertices, target pixels
    std::array<int, 4> rgba{};
    const Texture* texture = nullptr;
    ClipRect clip;  // all zero: unclipped
    int vertices = 0;
    float area = 0;  // of its triangles, square pixels
};

inline std::vector<DrawnItem> Summarise(const DrawList& list) {
    std::vector<DrawnItem> out;
    for (const DrawItem& item : list.Items()) {
        DrawnItem drawn;
        const Vertex* v = list.Vertices().data() + item.firstVertex;
        drawn.box = {{v[0].x, v[0].y}, {v[0].x, v[0].y}};
        for (int i = 0; i < item.vertexCount; ++i) {
            drawn.box.min = {std::min(drawn.box.min.x, v[i].x), std::min(drawn.box.min.y, v[i].y)};
            drawn.box.max = {std::max(drawn.box.max.x, v[i].x), std::max(drawn.box.max.y, v[i].y)};
        }
        const std::uint16_t* index = list.Indices().data() + item.firstIndex;
        for (int t = 0; t + 2 < item.indexCount; t += 3) {
            const Vertex& a = v[index[t]];
            const Vertex& b = v[index[t + 1]];
            const Vertex& c = v[index[t + 2]];
            drawn.area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        }
        drawn.rgba = {v[0].r, v[0].g, v[0].b, v[0].a};
        drawn.texture = list.Textures()[item.texture].get();
        drawn.clip = list.Clips()[item.clip];
        drawn.vertices = item.vertexCount;
        out.push_back(drawn);
    }
    return out;
}

/// The system's DejaVu Sans, where the game's bundled font normally comes from.
inline const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class UiDrawTest : public UiTest {
  protected:
    ~UiDrawTest() override {
        GlyphAtlas::ClearShared();  // atlases hold their fonts; free them with the test
        if (_resources) {
            Resources::SetInstance(nullptr);
            std::filesystem::remove_all(_fontRoot);
        }
    }

    /// Puts the system font at "Fonts/DejaVuSans" of a fresh resource root and makes that the
    /// resources. False when the system font is missing.
    bool UseBundledFont() {
        if (!std::filesystem::exists(kSystemFont)) {
            return false;
        }
        _fontRoot =
            std::filesystem::temp_directory_path() /
            ("mb-ui-font-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_fontRoot / "Fonts");
        std::filesystem::copy_file(kSystemFont, _fontRoot / "Fonts" / "DejaVuSans.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        _resources = std::make_unique<Resources>(std::vector<std::filesystem::path>{_fontRoot});
        Resources::SetInstance(_resources.get());
        return true;
    }

    /// A plain image of `color`, `size` canvas units, its centre `at` from its parent's centre.
    Image* MakeImage(const std::string& name, SceneObject* parent, Vec2 size, Vec2 at,
                     Color color) {
        LayoutRect* rect = MakeRect(name, parent, size, at);
        auto* image = rect->GetObject().AddComponent<Image>();
        image->SetColor(color);
        image->SetRaycastTarget(false);
        return image;
    }

    Text* MakeText(const std::string& name, SceneObject* parent, Vec2 size, Vec2 at,
                   const std::string& text, int fontSize, Color color) {
        LayoutRect* rect = MakeRect(name, parent, size, at);
        auto* label = rect->GetObject().AddComponent<Text>();
        label->SetText(text);
        label->SetFontSize(fontSize);
        label->SetColor(color);
        label->SetAlignment(TextAlignment::MiddleCenter);
        label->SetRaycastTarget(false);
        return label;
    }

    /// Draws the UI for a target of `width` x `height` and summarises it.
    std::vector<DrawnItem> DrawUi(int width = 1080, int height = 1920) {
        list.Clear();
        walker.Draw(Ui(), list, width, height);
        return Summarise(list);
    }

    DrawList list;
    UiDrawSource walker;

  private:
    std::filesystem::path _fontRoot;
    std::unique_ptr<Resources> _resources;
};

}  // namespace engine::test
