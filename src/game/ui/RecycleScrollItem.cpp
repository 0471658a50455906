// Cells of a recycling list: creation by class name, filling, and size bookkeeping.
#include "game/ui/RecycleScrollItem.h"

#include <memory>
#include <typeinfo>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxArea.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutRect.h"

namespace CustomUI {

// The class is first built detached, as a probe whose dynamic type is compared with what `target`
// already carries. Only an exact type match counts, so a component of a class derived from `compo`
// does not stop a new one being added.
RecycleScrollItem* RecycleScrollItem::Spawn(const std::string& compo, engine::SceneObject& target) {
    const engine::ComponentTypeInfo* info = engine::ComponentRegistry::Instance().Find(compo);
    std::unique_ptr<engine::Component> made = info != nullptr ? info->create() : nullptr;
    // An unknown name and a registered class that is no cell both end here as null, since
    // dynamic_cast of null gives null.
    auto* cell = dynamic_cast<RecycleScrollItem*>(made.get());
    if (cell == nullptr) {
        engine::Log::Error("-> There is not scrollItemName '" + compo +
                           "' in '_scrollItemNameAndTypeSets'.");
        return nullptr;
    }
    // A template that already carries the cell component keeps that one (with its file
    // fields) instead of getting a second, empty one.
    for (auto* existing : target.GetComponents<RecycleScrollItem>()) {
        if (typeid(*existing) == typeid(*cell)) {
            // The probe is still owned by `made`, so it is destroyed on this return.
            return existing;
        }
    }
    target.AddComponentInstance(std::move(made));
    return cell;
}

// The virtual Init() has to run last: a derived cell may then already read its list, entry index
// and size.
void RecycleScrollItem::Init(RecycleScroll* scroll, CustomScrollRect* /*uiScrollView*/, int index) {
    _transform = &GetTransform();
    _scroll = scroll;
    _indexOfData = index;
    // GetScrollitemSize() is virtual, so storing its result here records the size even when an
    // override doesn't.
    _originViewSize = GetScrollitemSize();
    Init();
}

bool RecycleScrollItem::UpdateData(bool isSetActive) {
    if (!IsInData(_indexOfData)) {
        if (isSetActive && active) {
            active = false;
            GetObject().SetActive(false);
        }
        return false;
    }
    // Filling comes before switching on, so a reused cell does not appear with its former entry's
    // content.
    OnUpdateData();
    UpdateColliderSize();
    if (isSetActive && !active) {
        active = true;
        GetObject().SetActive(true);
    }
    return true;
}

// The index is kept even when it denotes no entry; UpdateData then returns false.
bool RecycleScrollItem::SetIndexAndUpdateData(int index, bool isSetActive) {
    _indexOfData = index;
    return UpdateData(isSetActive);
}

void RecycleScrollItem::SetPosition(engine::Vec3 position, bool isLocal) {
    if (isLocal) {
        GetTransform().SetLocalPosition(position);
    } else {
        GetTransform().SetPosition(position);
    }
    OnUpdatePosition();
}

engine::Vec2 RecycleScrollItem::GetScrollitemSize() {
    const engine::LayoutRect* rect = engine::LayoutRect::Of(GetObject());
    _originViewSize = rect != nullptr ? rect->Size() : engine::Vec2{};
    return _originViewSize;
}

void RecycleScrollItem::UpdateColliderSize() {
    const auto* box = GetComponent<engine::BoxArea>();
    _colliderSize = box != nullptr ? box->Size() : engine::Vec2{1, 1};
}

}  // namespace CustomUI
