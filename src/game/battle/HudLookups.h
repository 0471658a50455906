// Scene lookups, number texts, atlas sprites and button binding for the battle's own classes.
// TODO(popups): stands in for CustomUtils::Utils (GetChildByPath, GetCanvas,
// GetTankCanvasTrans, GetCommaFormat, GetImageInAtlas) and CommonButton::InitButton until the
// `popups` branch is merged; then this file goes.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/data/ConstValue.h"

namespace hud {

/// The descendant of `root` reached by the child names in order; nullptr (logged) when absent.
inline engine::Transform* ChildByPath(engine::Transform* root,
                                      std::initializer_list<std::string_view> names) {
    engine::Transform* node = root;
    std::string path;
    for (std::string_view name : names) {
        path += (path.empty() ? "" : "/") + std::string(name);
    }
    if (node == nullptr) {
        engine::Log::Error("root is null (looking for " + path + ")");
        return nullptr;
    }
    node = node->Find(path);
    if (node == nullptr) {
        engine::Log::Error("Root Find Fail: " + root->GetObject().Path() + " has no " + path);
    }
    return node;
}

/// The canvas on the object named after the sort layer, or nullptr.
inline engine::Canvas* CanvasOf(ConstValue::SORTLAYER_ORDER layer) {
    engine::SceneObject* object = engine::SceneObject::Find(ConstValue::NameOf(layer));
    return object != nullptr ? object->GetComponent<engine::Canvas>() : nullptr;
}

/// "MainCanvas", the canvas of the battle's units.
inline engine::Transform* TankCanvas() {
    engine::SceneObject* object = engine::SceneObject::Find("MainCanvas");
    return object != nullptr ? &object->GetTransform() : nullptr;
}

/// Thousands grouped by commas; "0" for zero.
inline std::string CommaFormat(std::int64_t value) {
    return value == 0 ? std::string("0") : engine::FormatNumber(value, "#,###");
}

/// The named sprite of the atlas "Atlases/<atlas>", or nullptr.
inline std::shared_ptr<const engine::Sprite> AtlasSprite(std::string_view atlas,
                                                         std::string_view sprite) {
    return engine::Resources::Instance().LoadAtlasSprite(atlas, sprite);
}

/// Adds a click action to the button on `object` (nothing without one).
inline void BindClick(engine::SceneObject* object, std::function<void()> action) {
    if (object == nullptr) {
        return;
    }
    if (auto* button = object->GetComponent<engine::Button>()) {
        button->onClick.AddListener(std::move(action));
    }
}

}  // namespace hud
