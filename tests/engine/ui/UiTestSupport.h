// A fixture for UI tests: a fresh engine with a main camera, canvases and rectangles made in one
// line, a scripted input driver, and a component that records the pointer events it hears.
#pragma once

#include <string>
#include <vector>

#include "engine/app/InputDriver.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineTest.h"

namespace engine::test {

/// Writes "<name>.<event>" for every pointer event into a journal.
class PointerRecorder : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler,
                        public ScrollHandler {
  public:
    PointerRecorder(std::string name, std::vector<std::string>& journal)
        : _name(std::move(name)), _journal(journal) {}

    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData& data) override {
        Note("begin");
        beginAt = data.position;
    }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnScroll(PointerEventData&) override { Note("scroll"); }

    Vec2 beginAt;

  private:
    void Note(const char* event) { _journal.push_back(_name + "." + event); }

    std::string _name;
    std::vector<std::string>& _journal;
};

class UiTest : public EngineTest {
  protected:
    UiTest() {
        SceneObject* cameraObject = Make("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
    }

    /// A canvas drawn with the main camera, scaled to 1080 x 1920 matching the width.
    Canvas* MakeCanvas(const std::string& name, bool withCamera = true) {
        SceneObject* object = Make(name);
        object->AddComponent<LayoutRect>();
        object->AddComponent<CanvasScaler>();
        auto* canvas = object->AddComponent<Canvas>();
        if (withCamera) {
            canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
            canvas->SetWorldCamera(camera);
        }
        return canvas;
    }

    /// A rectangle of `size` whose centre sits `at` canvas units from its parent's centre.
    LayoutRect* MakeRect(const std::string& name, SceneObject* parent, Vec2 size, Vec2 at = {}) {
        SceneObject* object = Make(name, parent);
        auto* rect = object->AddComponent<LayoutRect>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        return rect;
    }

    /// A clickable image with a button that counts its clicks in `clicks[name]`.
    Button* MakeButton(const std::string& name, SceneObject* parent, Vec2 size, Vec2 at = {}) {
        LayoutRect* rect = MakeRect(name, parent, size, at);
        rect->GetObject().AddComponent<Image>();
        auto* button = rect->GetObject().AddComponent<Button>();
        button->onClick.Connect(*button, [this, name] { journal.push_back(name + ".click"); });
        return button;
    }

    /// Screen pixels of a canvas point given in canvas units from the canvas centre (1080 x 1920
    /// screen, scale 1).
    static Vec2 Screen(Vec2 canvasPoint) { return {540 + canvasPoint.x, 960 + canvasPoint.y}; }

    UiSystem& Ui() { return UiSystem::Of(*engine); }

    Camera* camera = nullptr;
    InputDriver driver{*engine};
};

}  // namespace engine::test
