// A tank figure with its title, value and arrow.
#include "game/screens/SelectTankInfoItem.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Utils.h"

// Finds the title, value and arrow widgets of a tank figure by child name and labels the title.
// Init does the lookup through ChildComponent and has to run before the accessors return anything
// but null.
MB_REGISTER_COMPONENT(SelectTankInfoItem, &SelectTankInfoItem::DescribeFields);

void SelectTankInfoItem::DescribeFields(engine::ComponentFields<SelectTankInfoItem>& /*fields*/) {}

namespace {

template <class T>
T* ChildComponent(engine::SceneObject& root, const std::string& name) {
    // Only a child that was found is asked for its component, so a missing child and a child
    // without a T both come out as null.
    engine::Transform* child = CustomUtils::Utils::GetChildByPath(&root.GetTransform(), {name});
    return child != nullptr ? child->GetObject().GetComponent<T>() : nullptr;
}

}  // namespace

void SelectTankInfoItem::Init(ConstValue::TANK_INFO_TYPE infoType) {
    _infoTypeTitle = ChildComponent<engine::Text>(GetObject(), "title");
    _infoValue = ChildComponent<engine::Text>(GetObject(), "value");
    _infoUpDown = ChildComponent<engine::Image>(GetObject(), "arrow");
    if (_infoTypeTitle != nullptr) {
        _infoTypeTitle->SetText(std::string(ConstValue::NameOf(infoType)));
    }
}

void SelectTankInfoItem::SetData(ConstValue::TANK_INFO_TYPE /*infoType*/,
                                 const TankBaseData& /*tankinfo*/) {}
