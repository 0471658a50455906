// Draws the UI of an engine into a draw list: every canvas in draw order, each in tree order,
// letterboxed into the game's viewport of the target picture.
//
// Design. One walk per canvas from its object down, carrying the object's local-to-world map
// (composed one child at a time, as the UI raycast does) and the parent's rectangle. Each
// object's map is joined with its canvas's world-to-target map, an affine map because the
// cameras are orthographic, so every corner costs two multiply-adds per axis. On each object, in
// component order: images (sprite or plain colour, tinted, whole or partly filled), texts (set
// by TextLayout in a shared glyph atlas) and particle effects (one quad per live particle). A
// RectMask clips its object and everything below to its rectangle's box on the target; nested
// masks clip to their overlap. Inactive objects, disabled components and canvases below another
// canvas (drawn in their own turn) are skipped, exactly as the UI raycast skips them; so are
// images wholly outside the visible area (the picture, or the masks' overlap), as most rows of
// a long scroll list are, and texts whose rectangle lies far outside it.
//
// Text is rasterised at its size on the target: exactly (whole pixels, sharp) while its object
// has its canvas's scale, and at the next size of a short ladder, drawn scaled, while a
// transform scales it (a popup opening), so a scale animation does not make an atlas for every
// pixel size it passes. Turned texts are set upright in their rectangle's box.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/platform/Letterbox.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class DrawList;
class FontResource;
class GlyphAtlas;
class Image;
class ParticleEffect;
class SceneObject;
class Text;
class UiSystem;

/// What the last UiDrawSource::Draw added.
struct UiDrawCounts {
    int images = 0;
    int culled = 0;  // images and texts left out because nothing of them could show
    int texts = 0;
    int glyphs = 0;
    int particles = 0;
    int masks = 0;
};

class UiDrawSource {
  public:
    /// The font of texts that name none.
    static constexpr std::string_view kDefaultFont = "Fonts/DejaVuSans";

    /// Adds the UI of `ui` to `list` for a target of `width` x `height` pixels (origin
    /// bottom-left): the game's picture fills Letterbox::Fit of that size, and nothing is drawn
    /// on the bars. Each canvas maps its screen (its camera's pixel size, or the UI's screen size)
    /// onto that picture. Canvases are refreshed first, so a screen size changed since the last
    /// frame is already laid out. Nothing is kept past the call but fonts.
    void Draw(UiSystem& ui, DrawList& list, int width, int height);

    [[nodiscard]] const UiDrawCounts& LastCounts() const { return _counts; }

    /// The glyph atlas size for text wanting `pixels` on the target: the nearest whole size when
    /// `exact`, else the smallest ladder size at least as large (capped at the atlas limit).
    [[nodiscard]] static int AtlasPixelSize(float pixels, bool exact);
    /// The smallest share of its size a shrinking text is drawn at.
    static constexpr float kMinShrink = 0.85f;
    /// The text size in target pixels at which `utf8`, meant to be `pixels` tall and set in
    /// `atlas` drawn at `scale`, fits `room` pixels of width: `pixels` when it fits, else smaller
    /// in whole pixels, never under `kMinShrink` of `pixels`.
    [[nodiscard]] static float FittedPixels(GlyphAtlas& atlas, std::string_view utf8, float pixels,
                                            float scale, float room);

  private:
    /// Local x and y of an object (z = 0) to target pixels.
    struct TargetMap {
        Vec2 origin;
        Vec2 x;
        Vec2 y;

        [[nodiscard]] Vec2 Apply(Vec2 p) const { return origin + x * p.x + y * p.y; }
    };
    /// World points to target pixels (a canvas's camera, or the overlay screen, then the
    /// viewport).
    struct WorldToTarget {
        Vec2 origin;
        Vec2 x;
        Vec2 y;
        Vec2 z;

        [[nodiscard]] TargetMap Join(const UiAffine& map) const;
    };
    struct CanvasPass {
        DrawList* list = nullptr;
        const Canvas* canvas = nullptr;
        WorldToTarget toTarget;
        float canvasPixels = 1;  // target pixels per unit of the root canvas, vertically
    };

    void DrawCanvas(DrawList& list, const Canvas& canvas, const Viewport& viewport);
    void Walk(const SceneObject& object, const UiAffine& map, const Rect& parentRect,
              const CanvasPass& pass);
    void DrawImage(const Image& image, const Rect& rect, const TargetMap& map,
                   const CanvasPass& pass);
    void DrawText(const Text& text, const Rect& rect, const TargetMap& map, const CanvasPass& pass);
    void DrawParticles(const ParticleEffect& effect, const TargetMap& map, const CanvasPass& pass);
    /// The font at `path`, loaded once; nullptr (reported once, naming `user`) when missing.
    std::shared_ptr<const FontResource> Font(const std::string& path, const SceneObject& user);

    std::unordered_map<std::string, std::shared_ptr<const FontResource>> _fonts;
    UiDrawCounts _counts;
    Rect _visible;  // target pixels that can show now: the viewport, cut down by the masks
};

}  // namespace engine
