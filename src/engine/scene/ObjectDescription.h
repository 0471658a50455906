// The parsed, checked form of the objects in a scene or template file, and building them.
//
// An object in a file:
//   {"name": "Popup_Shop", "active": true, "tag": "Untagged",
//    "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Popup_Shop", "someField": 3}],
//    "children": [ ...objects... ]}
// Only "name" is required. Unknown keys, unknown component types, unknown fields and values of
// the wrong kind stop the load with a FileError naming the file and the object's path.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class SceneObject;
class Transform;

class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ComponentDesc {
    const ComponentTypeInfo* type = nullptr;
    nlohmann::json fields;  // field name -> value, checked
};

struct ObjectDesc {
    std::string name;
    bool active = true;
    std::string tag = "Untagged";
    Vec3 position;
    Vec3 rotation;
    Vec3 scale = Vec3::One();
    std::string refPath;      // the path references use
    std::string displayPath;  // the path messages use
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
};

/// Parses and checks objects. `rootsInPaths`: reference paths start with the root's name (scene
/// files) or below the root (template files, exactly one root). Throws FileError.
std::vector<ObjectDesc> ParseObjects(const nlohmann::json& roots, const std::string& file,
                                     bool rootsInPaths);

/// Loads every resource the objects' fields name (sprites, atlases, sounds, templates and, in
/// turn, what those templates name), so that building them reads no file.
void PreloadObjects(const std::vector<ObjectDesc>& roots);

/// Builds the objects under `parent` (or as roots of the active scene), sets every field, then
/// activates them so that Awake sees its fields. Returns the roots in order.
std::vector<SceneObject*> BuildObjects(const std::vector<ObjectDesc>& roots, Transform* parent,
                                       const std::string& file);

}  // namespace engine
