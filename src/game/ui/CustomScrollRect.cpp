// The scroll view's callbacks, and its registration with the scroll view's own file fields.
#include "game/ui/CustomScrollRect.h"

#include <memory>
#include <utility>

#include "engine/scene/ComponentRegistry.h"

namespace CustomUI {
namespace {

// Registered by hand: the file fields are the scroll view's, declared by the scroll view.
[[maybe_unused]] const bool registered = [] {
    engine::ComponentTypeInfo info;
    info.name = "CustomScrollRect";
    info.create = [] { return std::make_unique<CustomScrollRect>(); };
    engine::ComponentFields<engine::ScrollView> fields(info);
    engine::ScrollView::DescribeFields(fields);
    return engine::ComponentRegistry::Instance().Register(std::move(info));
}();

}  // namespace

void CustomScrollRect::Awake() {
    engine::ScrollView::Awake();
    onValueChanged.Connect(*this, [this](engine::Vec2 position) { Del_OnChanged(position); });
}

void CustomScrollRect::OnBeginDrag(engine::PointerEventData& data) {
    engine::ScrollView::OnBeginDrag(data);
    Del_OnDragStarted();
}

void CustomScrollRect::OnDrag(engine::PointerEventData& data) {
    engine::ScrollView::OnDrag(data);
    Del_OnDrag();
}

void CustomScrollRect::OnEndDrag(engine::PointerEventData& data) {
    engine::ScrollView::OnEndDrag(data);
    Del_OnDragEnd();
}

void CustomScrollRect::OnScroll(engine::PointerEventData& data) {
    engine::ScrollView::OnScroll(data);
    Del_OnScroll();
}

}  // namespace CustomUI
