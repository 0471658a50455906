// Finding a widget of a screen by its child path: the component on the descendant that the
// names lead to, with one logged line naming the screen when the object or component is missing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/ui/Utils.h"

namespace screens {

/// The component T on the descendant of `root` reached by `path` (see Utils::GetChildByPath), or
/// nullptr; a missing object is logged by the lookup, a missing component here, naming `owner`.
template <class T>
T* ChildWidget(engine::Transform* root, const std::vector<std::string>& path,
               const std::string& owner) {
    engine::Transform* child = CustomUtils::Utils::GetChildByPath(root, path);
    if (child == nullptr) {
        return nullptr;
    }
    T* component = child->GetObject().template GetComponent<T>();
    if (component == nullptr) {
        engine::Log::Error(owner + ": '" + child->GetObject().Path() +
                           "' lacks the widget this screen looks for");
    }
    return component;
}

}  // namespace screens
