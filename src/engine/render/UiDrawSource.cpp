// The UI walker: canvases in draw order, trees in order, images, texts, particles and masks as
// draw list items in target pixels.
#include "engine/render/UiDrawSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// What a component is to the walk, found once per component class: the walk meets every
// component of every object each frame, and casting each one several ways would cost more than
// the drawing itself.
enum class DrawKind : std::uint8_t { Other, Rect, Mask, Canvas, Image, Text, Particles };

// Turns the live UI tree into draw list items. Draw fits the viewport, DrawCanvas derives one
// canvas's map from world to target, and Walk carries the map and the parent rectangle down the
// tree, calling DrawImage, DrawText and DrawParticles on the way. They share _visible, the target
// box that can still show: Draw sets it, Walk narrows it at a mask and restores it after the
// subtree, and images and texts outside it are culled. Walk's static casts rest on the kind found
// here, so a kind must stand only for its own class and classes derived from it.
DrawKind KindOf(const Component& component) {
    // Gains an entry for each class met and lasts as long as the program, as type_info objects do,
    // so the stored pointers stay good. If a class had two type_info objects, it would merely be
    // classified twice.
    static std::vector<std::pair<const std::type_info*, DrawKind>> kinds;
    const std::type_info* type = &typeid(component);
    for (const auto& [known, kind] : kinds) {
        if (known == type) {
            return kind;
        }
    }
    DrawKind kind = DrawKind::Other;
    // The first match wins, and dynamic_cast accepts derived classes, so a class derived from
    // Image is drawn as an Image.
    if (dynamic_cast<const LayoutRect*>(&component) != nullptr) {
        kind = DrawKind::Rect;
    } else if (dynamic_cast<const RectMask*>(&component) != nullptr) {
        kind = DrawKind::Mask;
    } else if (dynamic_cast<const Canvas*>(&component) != nullptr) {
        kind = DrawKind::Canvas;
    } else if (dynamic_cast<const Image*>(&component) != nullptr) {
        kind = DrawKind::Image;
    } else if (dynamic_cast<const Text*>(&component) != nullptr) {
        kind = DrawKind::Text;
    } else if (dynamic_cast<const ParticleEffect*>(&component) != nullptr) {
        kind = DrawKind::Particles;
    }
    kinds.emplace_back(type, kind);
    return kind;
}

bool Draws(const Component& component) {
    return component.IsActiveAndEnabled() && !component.IsDestroyed();
}

std::array<Vec2, 4> Corners(const Rect& rect) {
    // Bottom-left, bottom-right, top-right, top-left, as quads take them.
    return {rect.min, Vec2{rect.max.x, rect.min.y}, rect.max, Vec2{rect.min.x, rect.max.y}};
}

/// The box of `points` on the target.
Rect BoxOf(const std::array<Vec2, 4>& points) {
    // Starts from a real point and not from zero, which would stretch the box to the target's
    // origin.
    Rect box{points[0], points[0]};
    for (const Vec2 p : points) {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
}

/// Pixel edges round to the nearest pixel boundary: a pixel is inside when its centre is, as
/// for the quads themselves.
ClipRect ClipOf(const Rect& box) {
    const auto left = static_cast<int>(std::lround(box.min.x));
    const auto bottom = static_cast<int>(std::lround(box.min.y));
    const auto right = static_cast<int>(std::lround(box.max.x));
    const auto top = static_cast<int>(std::lround(box.max.y));
    // Edges are rounded separately and then subtracted: 10.4 to 20.6 becomes 10 to 21, a width of
    // 11. A sliver from 10.1 to 10.4 gets width 0, which Walk takes as nothing to show.
    return {left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)};
}

bool Overlaps(const Rect& a, const Rect& b) {
    // Boxes that only touch do not overlap, and a NaN edge makes the answer false.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

Rect Overlap(const Rect& a, const Rect& b) {
    // Boxes that lie apart would give an inverted result, so Walk tests Overlaps() first.
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

bool Finite(const Rect& box) {
    // lround() has no defined result for NaN or infinity, so this check has to come before
    // ClipOf().
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
           std::isfinite(box.max.y);
}

std::pair<TextAlignX, TextAlignY> AlignmentOf(TextAlignment alignment) {
    // The values run row by row: 5 gives column 5 % 3 = 2 (Right) and row 5 / 3 = 1 (Middle). The
    // clamp keeps both indices inside the tables.
    const int value = std::clamp(static_cast<int>(alignment), 0, 8);
    static constexpr TextAlignX kX[] = {TextAlignX::Left, TextAlignX::Center, TextAlignX::Right};
    static constexpr TextAlignY kY[] = {TextAlignY::Top, TextAlignY::Middle, TextAlignY::Bottom};
    return {kX[value % 3], kY[value / 3]};
}

// Sizes a scaled text is rasterised at: about a third apart, so a text shrinks at most that much
// from its atlas, and a scale animation over the whole range makes at most this many atlases.
constexpr int kLadder[] = {8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512};
// Has to equal the last step of the ladder, as AtlasPixelSize returns it for sizes beyond the
// ladder.
constexpr int kMaxAtlasPixels = 512;

}  // namespace

UiDrawSource::TargetMap UiDrawSource::WorldToTarget::Join(const UiAffine& map) const {
    // Only the linear part: the map's origin is a point and gets this origin added, while its x
    // and y axes are directions and must not.
    const auto linear = [this](Vec3 v) { return x * v.x + y * v.y + z * v.z; };
    return {origin + linear(map.origin), linear(map.x), linear(map.y)};
}

float UiDrawSource::FittedPixels(GlyphAtlas& atlas, std::string_view utf8, float pixels,
                                 float scale, float room) {
    // Measured without wrapping, so this is the widest line as the text's own new lines divide it.
    const float width = TextLayout::Measure(atlas, utf8).width * scale;
    // A text that already fits keeps its size, and so does one with a NaN width or no room at all.
    if (!(width > room) || !(room > 0)) {
        return pixels;
    }
    // Whole pixels keep the glyph pages few and the glyphs sharp; a hair under the proportional
    // size, as hinting widens small glyphs. Never under kMinShrink: a text that small would no
    // longer read at the size its screen was laid out for, so it overflows instead.
    const float fitted = std::floor(pixels * room / width * 0.99f);
    // At 40 pixels, a width of 150 and room for 100, the proportional size is 26.4 after the 0.99
    // and so 26 whole pixels, unless the lower limit is greater.
    return std::max(fitted, std::ceil(pixels * kMinShrink));
}

int UiDrawSource::AtlasPixelSize(float pixels, bool exact) {
    // Catches NaN as well as zero and negative sizes.
    if (!(pixels > 0)) {
        return kLadder[0];
    }
    if (exact) {
        return static_cast<int>(std::clamp(std::lround(pixels), 1L, long{kMaxAtlasPixels}));
    }
    // Takes the first step that is not smaller than the wanted size, so glyphs are scaled down and
    // not up: 20 pixels use the 24 atlas at a scale of 0.83. Only sizes above 512 are enlarged.
    for (const int size : kLadder) {
        if (static_cast<float>(size) >= pixels) {
            return size;
        }
    }
    return kMaxAtlasPixels;
}

void UiDrawSource::Draw(UiSystem& ui, DrawList& list, int width, int height) {
    _counts = {};
    const Viewport viewport = Letterbox::Fit(width, height);
    if (viewport.Empty()) {
        return;
    }
    ui.RefreshCanvases();
    _visible = {{static_cast<float>(viewport.x), static_cast<float>(viewport.y)},
                {static_cast<float>(viewport.x + viewport.width),
                 static_cast<float>(viewport.y + viewport.height)}};
    const bool letterboxed = viewport.width != width || viewport.height != height;
    // Without bars the viewport is the whole target and needs no clip. The same flag guards the
    // pop below, so the two stay paired.
    if (letterboxed) {
        list.PushClip({viewport.x, viewport.y, viewport.width, viewport.height});
    }
    for (const Canvas* canvas : ui.CanvasesInDrawOrder()) {
        if (canvas->IsActiveAndEnabled() && !canvas->IsDestroyed()) {
            DrawCanvas(list, *canvas, viewport);
        }
    }
    if (letterboxed) {
        list.PopClip();
    }
}

void UiDrawSource::DrawCanvas(DrawList& list, const Canvas& canvas, const Viewport& viewport) {
    const Vec2 screen = canvas.ScreenSize();
    // Both are divisors below; the negated tests also stop NaN.
    if (!(screen.x > 0) || !(screen.y > 0)) {
        return;
    }
    // The canvas's screen (its camera's pixels, or the overlay's) stretched onto the viewport.
    const Vec2 fit{static_cast<float>(viewport.width) / screen.x,
                   static_cast<float>(viewport.height) / screen.y};
    const Vec2 corner{static_cast<float>(viewport.x), static_cast<float>(viewport.y)};
    const auto toTarget = [&](Vec3 world) {
        const Vec2 s = canvas.WorldToScreen(world);
        return Vec2{corner.x + s.x * fit.x, corner.y + s.y * fit.y};
    };
    CanvasPass pass;
    pass.list = &list;
    pass.canvas = &canvas;
    // Recovers the whole map from four probes: the image of the origin, and how far each unit step
    // moves from it. This holds only while WorldToScreen() is affine, with no perspective.
    pass.toTarget.origin = toTarget({0, 0, 0});
    pass.toTarget.x = toTarget({1, 0, 0}) - pass.toTarget.origin;
    pass.toTarget.y = toTarget({0, 1, 0}) - pass.toTarget.origin;
    pass.toTarget.z = toTarget({0, 0, 1}) - pass.toTarget.origin;
    const Canvas* root = canvas.RootCanvas();
    // Target pixels per unit of the root canvas, vertically. DrawText compares a text's own scale
    // with it to tell whether the text is being scaled on its own.
    pass.canvasPixels = pass.toTarget.Join(UiAffine::Of(root->GetTransform())).y.Length();

    const SceneObject& object = canvas.GetObject();
    // A nested canvas starts its walk in the middle of a tree, so its parent rectangle has to come
    // from here and not from the recursion.
    const LayoutRect* rect = LayoutRect::Of(object);
    Walk(object, UiAffine::Of(canvas.GetTransform()), rect != nullptr ? rect->ParentRect() : Rect{},
         pass);
}

void UiDrawSource::Walk(const SceneObject& object, const UiAffine& map, const Rect& parentRect,
                        const CanvasPass& pass) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    // The first pass over the components only gathers facts, because the mask and the rectangle
    // must be known before anything is drawn, wherever they stand in the component list.
    const LayoutRect* rect = nullptr;
    bool masked = false;
    bool draws = false;
    for (const auto& component : object.Components()) {
        const Component& c = *component;
        switch (KindOf(c)) {
            case DrawKind::Rect:
                if (rect == nullptr && !c.IsDestroyed()) {
                    rect = static_cast<const LayoutRect*>(&c);
                }
                break;
            case DrawKind::Mask:
                masked = masked || Draws(c);
                break;
            case DrawKind::Canvas:
                // The canvas this pass started from is exempt, or its walk would end at once. A
                // disabled nested canvas does not stop the walk, so its objects are drawn as part
                // of the outer one. No clip has been pushed yet, so returning here leaves the clip
                // stack balanced.
                if (c.Enabled() && &object != &pass.canvas->GetObject()) {
                    return;  // drawn in its own turn
                }
                break;
            case DrawKind::Image:
            case DrawKind::Text:
            case DrawKind::Particles:
                draws = draws || Draws(c);
                break;
            case DrawKind::Other:
                break;
        }
    }
    // An object without a rectangle gets an empty one at its origin, and its children are laid out
    // against that.
    const Rect own = rect != nullptr ? rect->LocalRectIn(parentRect) : Rect{};
    const TargetMap target = pass.toTarget.Join(map);

    std::array<Vec2, 4> corners = Corners(own);
    for (Vec2& corner : corners) {
        corner = target.Apply(corner);
    }
    const Rect visibleAbove = _visible;
    if (masked) {
        // The clip is an upright box, so a rotated mask cuts to the bounds of its corners and not
        // to its slanted edges.
        const Rect box = BoxOf(corners);
        const ClipRect clip = Finite(box) ? ClipOf(box) : ClipRect{};
        // Leaves out the whole subtree, before the push, so there is nothing to pop. A box that is
        // not finite ends here too, through its empty clip.
        if (clip.width == 0 || clip.height == 0 || !Overlaps(box, _visible)) {
            return;  // nothing below shows
        }
        pass.list->PushClip(clip);
        // Narrowed together with the pushed clip, so that culling below the mask knows what the
        // mask hides.
        _visible = Overlap(_visible, box);
        ++_counts.masks;
    }
    if (draws) {
        for (const auto& component : object.Components()) {
            const Component& c = *component;
            // `draws` says that at least one component draws; the others may still be disabled or
            // destroyed.
            if (!Draws(c)) {
                continue;
            }
            switch (KindOf(c)) {
                case DrawKind::Image:
                    DrawImage(static_cast<const Image&>(c), own, target, pass);
                    break;
                case DrawKind::Text:
                    DrawText(static_cast<const Text&>(c), own, target, pass);
                    break;
                case DrawKind::Particles:
                    DrawParticles(static_cast<const ParticleEffect&>(c), target, pass);
                    break;
                default:
                    break;
            }
        }
    }
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        const Transform& child = *transform.GetChild(i);
        // Tested before the call, so an inactive child does not cost a map of its own.
        if (child.GetObject().ActiveSelf()) {
            Walk(child.GetObject(), map.Child(child), own, pass);
        }
    }
    // Popped only after the children, since a mask covers the whole subtree as well as the
    // object's own picture.
    if (masked) {
        pass.list->PopClip();
        _visible = visibleAbove;
    }
}

void UiDrawSource::DrawImage(const Image& image, const Rect& rect, const TargetMap& map,
                             const CanvasPass& pass) {
    const Color color = image.GetColor();
    // The negated comparisons also drop NaN sizes and alpha.
    if (!(color.a > 0) || !(rect.max.x > rect.min.x) || !(rect.max.y > rect.min.y)) {
        return;
    }
    Quad quad;
    const std::array<Vec2, 4> corners = Corners(rect);
    for (std::size_t i = 0; i < 4; ++i) {
        quad.corners[i] = map.Apply(corners[i]);
    }
    if (!Overlaps(BoxOf(quad.corners), _visible)) {
        ++_counts.culled;
        return;
    }
    quad.color = color;
    // Stays null without a usable sprite; the texture cache then supplies white, and the image
    // becomes a rectangle of its plain colour.
    std::shared_ptr<const Texture> texture;
    const Sprite* shape = nullptr;
    if (const auto& sprite = image.GetSprite();
        sprite != nullptr && sprite->GetTexture() != nullptr && sprite->GetTexture()->Width() > 0) {
        texture = sprite->GetTexture();
        quad.uv = sprite->Uv();
        shape = sprite.get();
    }
    const std::vector<Vec2>* outline = shape != nullptr ? &shape->Outline() : nullptr;
    // A full fill falls through to the branches below, which can use the sprite's ring or outline.
    if (image.GetImageType() == ImageType::Filled && image.FillAmount() < 1) {
        const std::vector<Vec2> polygon = image.FillPolygon();
        // Fewer than three points enclose no area. The image is then counted neither as drawn nor
        // as culled.
        if (polygon.size() < 3) {
            return;
        }
        pass.list->AddPolygon(quad, texture, polygon);
    } else if (shape != nullptr && !shape->Ring().Empty() &&
               DrawList::ChangesNoPixel(color.a, shape->FaintAlpha())) {
        // Drawn this faintly, the sprite's faint middle cannot show: only the band round it.
        pass.list->AddMesh(quad, texture, shape->Ring());
    } else if (outline != nullptr && outline->size() >= 3) {
        // The sprite's clear corners are left undrawn: the same pixels for less fill.
        pass.list->AddPolygon(quad, texture, *outline);
    } else {
        pass.list->AddQuad(quad, texture);
    }
    ++_counts.images;
}

// Text is set upright in the box round its mapped corners: the map gives it a place and a size but
// no rotation. The size is settled first, then the atlas, then the fit, and each later step uses
// the result of the one before.
void UiDrawSource::DrawText(const Text& text, const Rect& rect, const TargetMap& map,
                            const CanvasPass& pass) {
    const Color color = text.GetColor();
    if (text.GetText().empty() || !(color.a > 0)) {
        return;
    }
    const float unitPixels = map.y.Length();  // target pixels per local unit, vertically
    // A font size of 24 at 1.5 target pixels per unit gives 36 pixels.
    float pixels = static_cast<float>(text.FontSize()) * unitPixels;
    if (!(pixels >= 1) || !std::isfinite(pixels)) {
        return;  // too small to read (or a flattened object)
    }
    // The conditional yields a temporary string in both cases, and binding it to the reference
    // keeps it alive to the end of the method.
    const std::string& path = text.FontPath().empty() ? std::string(kDefaultFont) : text.FontPath();
    const std::shared_ptr<const FontResource> font = Font(path, text.GetObject());
    if (font == nullptr) {
        return;
    }
    std::array<Vec2, 4> corners = Corners(rect);
    for (Vec2& corner : corners) {
        corner = map.Apply(corner);
    }
    const Rect box = BoxOf(corners);
    if (!Finite(box)) {
        return;
    }
    const bool exact =
        pass.canvasPixels > 0 && std::abs(unitPixels / pass.canvasPixels - 1.0f) < 1e-3f;
    // Exact means within a thousandth of the canvas's own scale. Such a text gets an atlas of its
    // own size and whole pixel positions; one scaled on its own takes a ladder step, so an
    // animation does not ask for a new atlas each frame.
    int atlasSize = AtlasPixelSize(pixels, exact);
    std::shared_ptr<GlyphAtlas> atlas = GlyphAtlas::Shared(font, atlasSize);
    if (atlas == nullptr) {
        return;
    }
    if (text.ShrinkToFit()) {
        // The width is measured in atlas pixels, so it needs the scale this atlas would be drawn
        // at.
        const float drawnScale = exact ? 1.0f : pixels / static_cast<float>(atlasSize);
        const float fitted =
            FittedPixels(*atlas, text.GetText(), pixels, drawnScale, box.max.x - box.min.x);
        if (fitted < pixels) {
            pixels = fitted;
            // The fitted size may need another atlas: when not exact, going from 40 to 26 pixels
            // moves from the 48 step to the 32 step.
            atlasSize = AtlasPixelSize(pixels, exact);
            atlas = GlyphAtlas::Shared(font, atlasSize);
            if (atlas == nullptr) {
                return;
            }
        }
    }
    // Text may overflow its rectangle (a long word, more lines than fit): only a rectangle
    // farther out than a few lines of the text is surely unseen.
    const float margin = 4 * pixels;
    if (!Overlaps({box.min - Vec2{margin, margin}, box.max + Vec2{margin, margin}}, _visible)) {
        ++_counts.culled;
        return;
    }
    TextStyle style;
    std::tie(style.alignX, style.alignY) = AlignmentOf(text.Alignment());
    style.color = color;
    style.wrap = true;
    // Uses the size and atlas left after fitting: 26 pixels from the 32 atlas draw at 0.8125.
    style.scale = exact ? 1.0f : pixels / static_cast<float>(atlasSize);
    const TextRect area{box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y};
    _counts.glyphs += TextLayout::Emit(*pass.list, *atlas, text.GetText(), area, style);
    ++_counts.texts;
}

void UiDrawSource::DrawParticles(const ParticleEffect& effect, const TargetMap& map,
                                 const CanvasPass& pass) {
    const std::vector<Particle>& particles = effect.Particles();
    if (particles.empty()) {
        return;
    }
    std::shared_ptr<const Texture> texture;
    TextureUv uv{0, 0, 1, 1};
    float aspect = 1;  // width over height of the particle's picture
    // Without a usable sprite the particles are plain coloured squares.
    if (const auto& sprite = effect.sprite;
        sprite != nullptr && sprite->GetTexture() != nullptr && sprite->Height() > 0) {
        texture = sprite->GetTexture();
        uv = sprite->Uv();
        aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
    }
    for (const Particle& particle : particles) {
        if (!(particle.color.a > 0) || !(particle.size > 0)) {
            continue;
        }
        const float radians = particle.rotation * kDegToRad;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // Half extents along the rotated axes. The size is the height and the aspect widens it:
        // size 2 with aspect 1.5 gives halves of 1.5 and 1, a particle 3 wide and 2 high.
        const Vec2 across = Vec2{c, s} * (particle.size * aspect * 0.5f);
        const Vec2 up = Vec2{-s, c} * (particle.size * 0.5f);
        const Vec2 centre = particle.position.XY();
        Quad quad;
        // The same corner order as Corners() gives; another order would turn or mirror the
        // picture.
        quad.corners = {map.Apply(centre - across - up), map.Apply(centre + across - up),
                        map.Apply(centre + across + up), map.Apply(centre - across + up)};
        quad.uv = uv;
        quad.color = particle.color;
        pass.list->AddQuad(quad, texture);
        ++_counts.particles;
    }
}

std::shared_ptr<const FontResource> UiDrawSource::Font(const std::string& path,
                                                       const SceneObject& user) {
    if (auto it = _fonts.find(path); it != _fonts.end()) {
        return it->second;
    }
    std::shared_ptr<const FontResource> font = Resources::Instance().LoadFont(path);
    if (font == nullptr) {
        Log::Warning("text on '" + user.Path() + "': font \"" + path +
                     "\" is missing; texts in it are not drawn (reported once)");
    }
    // A failed load is stored as null too. That keeps the warning to once per path, and also means
    // a missing font is not tried again by this object.
    _fonts.emplace(path, font);
    return font;
}

}  // namespace engine
