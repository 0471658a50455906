// The layout check: boxes in screen pixels, texts set as the renderer sets them, the press
// owner found as the pointer dispatcher finds it.
#include "LayoutCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiDrawSource.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/PopupBase.h"
#include "game/ui/PopupController.h"

namespace screens_test {

namespace {

using engine::Rect;
using engine::SceneObject;
using engine::Vec2;

// Rounds to whole pixels for the fault messages; the checks themselves work on the unrounded
// boxes.
std::string Px(const Rect& r) {
    std::ostringstream out;
    out << "[" << std::lround(r.min.x) << "," << std::lround(r.min.y) << " .. "
        << std::lround(r.max.x) << "," << std::lround(r.max.y) << "]";
    return out.str();
}

bool Empty(const Rect& r) {
    // Written as "not greater" so that boxes with no width, boxes turned inside out by Intersect
    // and boxes with a NaN edge all count as empty.
    return !(r.max.x > r.min.x) || !(r.max.y > r.min.y);
}

Rect Intersect(const Rect& a, const Rect& b) {
    // Boxes that lie apart give a result whose max is below its min, so callers must test it with
    // Empty or by its size. 0..10 and 20..30 give min 20 and max 10, a size of -10.
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

/// The object's rectangle on screen, or nothing when it has no rectangle or canvas.
std::optional<Rect> ScreenBox(const SceneObject& object) {
    const engine::LayoutRect* rect = engine::LayoutRect::Of(object);
    const engine::Canvas* canvas = engine::Canvas::Of(object);
    if (rect == nullptr || canvas == nullptr) {
        return std::nullopt;
    }
    // Starts inside out so that the first corner sets both ends. Going over all corners gives the
    // upright box around a rectangle that may be turned or scaled.
    Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const engine::Vec3& corner : rect->WorldCorners()) {
        const Vec2 p = canvas->WorldToScreen(corner);
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
}

/// The part of the object's box that its masks and the screen let through.
Rect VisibleBox(const SceneObject& object, const Rect& box, Vec2 screen) {
    Rect visible = Intersect(box, {{0, 0}, screen});
    // The walk starts at the parent, so a mask on the object itself does not clip it. Disabled
    // masks are passed over, and nested masks narrow the box one after another.
    for (const engine::Transform* t = object.GetTransform().Parent(); t != nullptr;
         t = t->Parent()) {
        const auto* mask = t->GetObject().GetComponent<engine::RectMask>();
        if (mask != nullptr && mask->IsActiveAndEnabled()) {
            if (const std::optional<Rect> clip = ScreenBox(t->GetObject())) {
                visible = Intersect(visible, *clip);
            }
        }
    }
    return visible;
}

bool IsAncestor(const SceneObject& ancestor, const SceneObject& object) {
    // The walk begins at the object itself, so an object counts as its own ancestor.
    // CoveredByPopup relies on this when the hit is the block itself or the control is the layer.
    for (const engine::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (&t->GetObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

bool TakesPress(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        // A disabled handler is skipped, so the search in PressOwner goes on to the parents as if
        // it were not there.
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        if (dynamic_cast<engine::PointerDownHandler*>(component.get()) != nullptr ||
            dynamic_cast<engine::PointerClickHandler*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

/// The object that would hear a press on `hit`: the nearest from it up that takes presses.
SceneObject* PressOwner(SceneObject* hit) {
    // A hit on a label without handlers climbs to the button around it. No hit, or no handler up
    // to the root, gives nullptr.
    for (engine::Transform* t = hit != nullptr ? &hit->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        if (TakesPress(t->GetObject())) {
            return &t->GetObject();
        }
    }
    return nullptr;
}

/// The open popup that `object` belongs to, or nullptr.
const PopupBase* PopupOf(const SceneObject& object) {
    const PopupBase* popup = object.GetComponentInParent<PopupBase>();
    // A popup that is present but not active gives nullptr, the same answer as for an object
    // outside all popups.
    return popup != nullptr && popup->IsActiveAndEnabled() ? popup : nullptr;
}

/// True when a press that `owner` takes instead of `control` is a popup lying over it.
bool CoveredByPopup(const SceneObject& control, const SceneObject* owner, SceneObject* hit,
                    Vec2 screen) {
    // The block behind popups is tested first, because it covers the controls below it without
    // belonging to a popup that PopupOf could find.
    const PopupController* popups = PopupController::instance;
    if (popups != nullptr && popups->Block() != nullptr && hit != nullptr &&
        IsAncestor(*popups->Block(), *hit)) {
        return true;
    }
    // A popup's background may take the pointer without any handler, which leaves no owner; the
    // object hit then tells which popup lies there.
    const SceneObject* over = owner != nullptr ? owner : hit;
    const PopupBase* cover = over != nullptr ? PopupOf(*over) : nullptr;
    // A cover in the control's own popup is not excused, so two controls that hide each other
    // inside one popup remain a fault.
    if (cover != nullptr && cover != PopupOf(control)) {
        return true;
    }
    // A modal layer that is no popup (a board over the world screen): the hit lies in a subtree
    // whose root takes the pointer over the whole screen, and the control is not in it.
    for (const engine::Transform* t = hit != nullptr ? &hit->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        const SceneObject& layer = t->GetObject();
        const auto* graphic = layer.GetComponent<engine::Graphic>();
        const std::optional<Rect> box = ScreenBox(layer);
        if (graphic != nullptr && graphic->TakesPointer() && box && box->min.x <= 1 &&
            box->min.y <= 1 && box->max.x >= screen.x - 1 && box->max.y >= screen.y - 1 &&
            !IsAncestor(layer, control)) {
            // One pixel is allowed at every edge for rounding. A full-screen layer that contains
            // the control is its background and not something lying over it, hence the ancestor
            // test.
            return true;
        }
    }
    return false;
}

// A control that can be pressed, with the part of it that can be seen. CheckControl collects these
// and CheckOverlaps compares them.
struct Control {
    const SceneObject* object;
    Rect visible;
};

std::vector<const SceneObject*> Roots(engine::UiSystem& ui) {
    std::vector<const SceneObject*> roots;
    for (const engine::Canvas* canvas : ui.CanvasesInDrawOrder()) {
        // The searches start at root canvases alone, so that the contents of a nested canvas are
        // not walked a second time.
        if (canvas->IsRootCanvas()) {
            roots.push_back(&canvas->GetObject());
        }
    }
    return roots;
}

// Checks one frame and is then thrown away: the draw order is read once and kept, so an instance
// used after the screen has changed would compare against the old order.
class Checker {
  public:
    Checker(engine::Engine& engine, const LayoutCheckOptions& options)
        : _ui(engine::UiSystem::Of(engine)), _options(options) {}

    std::vector<std::string> Run() {
        // The layout is brought up to date before any box is read; otherwise the boxes could be
        // those from before the last change.
        _ui.UpdateLayout();
        const std::vector<const SceneObject*> roots = Roots(_ui);
        std::vector<Control> reachable;
        for (const SceneObject* root : roots) {
            for (engine::Selectable* control :
                 root->GetComponentsInChildren<engine::Selectable>()) {
                if (control->IsInteractable()) {
                    CheckControl(control->GetObject(), reachable);
                }
            }
        }
        // Runs after the controls of all canvases have been collected, so controls on different
        // canvases are compared too.
        CheckOverlaps(reachable);
        for (const SceneObject* root : roots) {
            for (engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
                if (text->IsActiveAndEnabled()) {
                    CheckText(*text);
                }
            }
        }
        // The faults come from a set, so the list is sorted and a fault found twice appears once.
        return {_faults.begin(), _faults.end()};
    }

  private:
    void CheckControl(const SceneObject& object, std::vector<Control>& reachable) {
        const std::optional<Rect> box = ScreenBox(object);
        if (!box) {
            return;
        }
        const Rect visible = VisibleBox(object, *box, _ui.ScreenSize());
        if (Empty(visible)) {
            return;  // scrolled away or off screen
        }
        // The press goes to the centre of the visible part, not of the whole box. A button 100
        // high of which a scroll view shows the first 40 is tried at 20, where a player could
        // press it, not at 50.
        const engine::UiHit hit = _ui.Raycast(visible.Centre());
        SceneObject* owner = PressOwner(hit.object);
        // The control must hear the press itself; a child or parent with its own handler in that
        // place does not count. Controls that pass are the only ones handed on to the overlap
        // check.
        if (owner == &object) {
            reachable.push_back({&object, visible});
            return;
        }
        if (CoveredByPopup(object, owner, hit.object, _ui.ScreenSize())) {
            return;
        }
        // A missing hit is told apart first because the other message needs the path of the object
        // that was hit.
        if (hit.object == nullptr) {
            _faults.insert("control '" + object.Path() + "' at " + Px(visible) +
                           " takes no press: nothing under its centre takes the pointer");
        } else {
            _faults.insert("control '" + object.Path() + "' at " + Px(visible) + " lies under '" +
                           hit.object->Path() + "', which takes its press" +
                           (owner != nullptr ? " for '" + owner->Path() + "'" : ""));
        }
    }

    void CheckOverlaps(const std::vector<Control>& controls) {
        const float tolerance = _options.overlapTolerance;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            // Starting at i + 1 takes each pair once and never compares a control with itself.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Control& a = controls[i];
                const Control& b = controls[j];
                // A button inside a larger pressable slot overlaps it by design, so nested
                // controls are left out.
                if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) {
                    continue;
                }
                const Rect shared = Intersect(a.visible, b.visible);
                const Vec2 size = shared.Size();
                // Both sides must be larger than the tolerance, so a long but very thin shared
                // strip passes. Boxes that lie apart have a negative size and drop out here as
                // well.
                if (size.x > tolerance && size.y > tolerance) {
                    _faults.insert("controls '" + a.object->Path() + "' and '" + b.object->Path() +
                                   "' overlap at " + Px(shared));
                }
            }
        }
    }

    void CheckText(const engine::Text& text) {
        // A text that is empty or fully transparent shows nothing, so its size cannot be a fault.
        if (text.GetText().empty() || !(text.GetColor().a > 0)) {
            return;
        }
        const SceneObject& object = text.GetObject();
        const engine::LayoutRect* rect = engine::LayoutRect::Of(object);
        const std::optional<Rect> box = ScreenBox(object);
        if (rect == nullptr || !box || Empty(VisibleBox(object, *box, _ui.ScreenSize()))) {
            return;
        }
        engine::GlyphAtlas* atlas = Atlas(text);
        const Vec2 local = rect->Size();
        // A box without width or height is left out here, which also lets CheckLabel divide by the
        // width.
        if (atlas == nullptr || !(local.x > 0) || !(local.y > 0)) {
            return;
        }
        // Set in local units: the atlas is made at the text's own size.
        const engine::TextSize set = engine::TextLayout::Measure(*atlas, text.GetText(), local.x);
        const float line = atlas->LineHeight();
        // The line count chooses the allowance below. With a line height of 40, a single line may
        // be 12 higher than its box, and two or more lines together only 6.
        const int lines = static_cast<int>(std::lround(set.height / line));
        // One line fits a box a little lower than the font's line (its glyphs stay inside);
        // more lines must fit whole.
        const float allowed = lines <= 1 ? local.y + 0.3f * line : local.y + 0.15f * line;
        const std::string what = "text '" + object.Path() + "' (\"" + text.GetText() + "\")";
        // One unit of slack absorbs rounding. Width is tested first, so a text that is both too
        // wide and too high is reported for its width.
        if (set.width > local.x + 1) {
            _faults.insert(what + " is " + std::to_string(std::lround(set.width)) +
                           " wide in a box " + std::to_string(std::lround(local.x)) + " wide");
        } else if (set.height > allowed) {
            _faults.insert(what + " takes " + std::to_string(lines) + " lines, " +
                           std::to_string(std::lround(set.height)) + " high in a box " +
                           std::to_string(std::lround(local.y)) + " high");
        }
        // Runs even after a size fault, since the place of the text in its button is a separate
        // question.
        CheckLabel(text, *rect, set, *box, what);
    }

    /// A label inside a button keeps clear of the button's left and right edges.
    void CheckLabel(const engine::Text& text, const engine::LayoutRect& rect,
                    const engine::TextSize& set, const Rect& box, const std::string& what) {
        const engine::Selectable* button =
            text.GetObject().GetComponentInParent<engine::Selectable>();
        if (button == nullptr || !button->IsInteractable()) {
            return;
        }
        // The height of the button decides what counts as a label: in one 120 pixels high, a text
        // whose centre is more than 20 pixels above or below the button's centre is skipped, and
        // with it the icon check further down.
        const std::optional<Rect> buttonBox = ScreenBox(button->GetObject());
        if (!buttonBox ||
            std::abs(box.Centre().y - buttonBox->Centre().y) > buttonBox->Size().y / 6) {
            return;  // a badge on a corner of the button, not its label
        }
        const float scale = box.Size().x / rect.Size().x;  // screen pixels per local unit
        // The ink is held to the width of the box, because a text wider than that is already a
        // matter for the width check in CheckText.
        const float inkWidth = std::min(set.width, rect.Size().x) * scale;
        float left = box.min.x;
        // The alignments are numbered in rows of three, so the remainder gives the column: 0 left,
        // 1 centre, 2 right. Value 4 gives 1 and is centred.
        const int column = static_cast<int>(text.Alignment()) % 3;
        if (column == 1) {
            left = box.Centre().x - inkWidth * 0.5f;
        } else if (column == 2) {
            left = box.max.x - inkWidth;
        }
        // The margin grows with the button's height and half a pixel is forgiven. With a
        // labelMargin of 0.1 and a button 100 pixels high, the ink may start no nearer than 9.5
        // pixels to the edge.
        const float margin = _options.labelMargin * buttonBox->Size().y;
        if (left < buttonBox->min.x + margin - 0.5f ||
            left + inkWidth > buttonBox->max.x - margin + 0.5f) {
            _faults.insert(what + " runs to the edge of its button '" + button->GetObject().Path() +
                           "' " + Px(*buttonBox));
        }
        // The button's icons keep off its label: the ink is as tall as the font's capitals.
        const float inkHeight = 0.72f * static_cast<float>(text.FontSize()) * scale;
        const Rect ink{{left, box.Centre().y - inkHeight * 0.5f},
                       {left + inkWidth, box.Centre().y + inkHeight * 0.5f}};
        const int labelOrder = DrawOrder(text);
        for (const engine::Image* icon :
             button->GetObject().GetComponentsInChildren<engine::Image>()) {
            const SceneObject& object = icon->GetObject();
            // An image that is not drawn has order -1, so it falls out here together with the
            // backgrounds of a drawn label.
            if (DrawOrder(*icon) < labelOrder || !(icon->GetColor().a > 0)) {
                continue;  // what is drawn before the label is its background
            }
            const std::optional<Rect> iconBox = ScreenBox(object);
            if (!iconBox) {
                continue;
            }
            const Vec2 shared = Intersect(*iconBox, ink).Size();
            if (shared.x > _options.overlapTolerance && shared.y > _options.overlapTolerance) {
                _faults.insert("icon '" + object.Path() + "' lies over the label " + what);
            }
        }
    }

    /// The place of `graphic` in this frame's draw order; -1 when it is not drawn.
    int DrawOrder(const engine::Graphic& graphic) {
        // Filled on the first call and reused for later labels. A graphic drawn in several pieces
        // keeps the place of its first piece, since emplace does not replace an entry.
        if (_order.empty()) {
            int i = 0;
            for (const engine::UiDrawItem& item : _ui.DrawList()) {
                _order.emplace(item.graphic, i++);
            }
        }
        const auto it = _order.find(&graphic);
        return it != _order.end() ? it->second : -1;
    }

    engine::GlyphAtlas* Atlas(const engine::Text& text) {
        // A text without a font of its own is measured with the renderer's default font, so that
        // the measure matches what is drawn.
        const std::string path = text.FontPath().empty()
                                     ? std::string(engine::UiDrawSource::kDefaultFont)
                                     : text.FontPath();
        const std::shared_ptr<const engine::FontResource> font =
            engine::Resources::Instance().LoadFont(path);
        // Without a font there is nothing to measure with; CheckText takes the nullptr as a reason
        // to leave the text out.
        if (font == nullptr) {
            return nullptr;
        }
        // The shared pointer is kept in the list so that the plain pointer returned stays valid
        // for as long as the checker lives.
        _atlases.push_back(engine::GlyphAtlas::Shared(font, text.FontSize()));
        return _atlases.back().get();
    }

    engine::UiSystem& _ui;
    LayoutCheckOptions _options;
    std::set<std::string> _faults;
    // Keyed by the graphic's address and used for lookup alone, so the order of the map itself
    // means nothing.
    std::map<const engine::Graphic*, int> _order;
    std::vector<std::shared_ptr<engine::GlyphAtlas>> _atlases;
};

}  // namespace

std::vector<std::string> CheckLayout(engine::Engine& engine, const LayoutCheckOptions& options) {
    // A new Checker for each call means no faults or draw order carry over from an earlier frame.
    // An empty list means that no fault was found.
    return Checker(engine, options).Run();
}

}  // namespace screens_test
