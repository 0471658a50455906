// Parsing, checking and building the objects of scene and template files.
#include "engine/scene/ObjectDescription.h"

#include <set>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Turns JSON object trees into ObjectDesc trees and those into live scene objects. ParseObjects
// makes two passes: ParseOne checks the structure and collects reference paths in a FileContext,
// then CheckFields tests the field values against that complete set. PreloadObjects can afterwards
// load what the fields name. BuildObjects creates every object first, applies the fields next and
// activates the roots last; it looks fields up without testing the result, so it relies on
// descriptions that came through ParseObjects.
const std::set<std::string> kObjectKeys = {"name",     "active", "tag",        "position",
                                           "rotation", "scale",  "components", "children"};

[[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& what) {
    throw FileError(file + ": object '" + path + "': " + what);
}

// A missing key gives the whole fallback, and a two-number value takes only z from it: "scale":
// [2, 3] becomes (2, 3, 1).
Vec3 ReadVec3(const nlohmann::json& object, const char* key, Vec3 fallback, const std::string& file,
              const std::string& path) {
    if (!object.contains(key)) {
        return fallback;
    }
    const nlohmann::json& value = object[key];
    if (std::string error = codec::CheckVector(value, 3); !error.empty()) {
        Fail(file, path, std::string("\"") + key + "\": " + error);
    }
    Vec3 v = codec::ReadVector(value);
    if (value.size() == 2) {
        v.z = fallback.z;
    }
    return v;
}

// Works depth first and throws at the first fault. The caller supplies `refPath` because only it
// knows whether the root's name belongs in references, while the display path is built here and
// includes the root's name.
ObjectDesc ParseOne(const nlohmann::json& json, const std::string& file, const std::string& refPath,
                    const std::string& parentDisplay, FileContext& context) {
    ObjectDesc desc;
    // Until the name has been read, a message can only place the object below its parent: a
    // nameless child of "Menu" is reported as "Menu/?".
    const std::string provisional = parentDisplay.empty() ? "?" : parentDisplay + "/?";
    if (!json.is_object()) {
        Fail(file, provisional, "expected an object");
    }
    // The order of these tests matters: indexing a const JSON object with a key it lacks is
    // undefined, so contains() has to come first. Empty names are refused too, since names become
    // path segments.
    if (!json.contains("name") || !json["name"].is_string() ||
        json["name"].get<std::string>().empty()) {
        Fail(file, provisional, "\"name\" is missing or not a text");
    }
    desc.name = json["name"].get<std::string>();
    desc.displayPath = parentDisplay.empty() ? desc.name : parentDisplay + "/" + desc.name;
    desc.refPath = refPath;
    const std::string& path = desc.displayPath;
    // Without this a misspelt key would be ignored and the default used in silence.
    for (const auto& [key, value] : json.items()) {
        if (!kObjectKeys.contains(key)) {
            Fail(file, path, "unknown key \"" + key + "\"");
        }
    }
    if (json.contains("active")) {
        if (!json["active"].is_boolean()) {
            Fail(file, path, "\"active\": expected true or false");
        }
        desc.active = json["active"].get<bool>();
    }
    if (json.contains("tag")) {
        if (!json["tag"].is_string()) {
            Fail(file, path, "\"tag\": expected a text");
        }
        desc.tag = json["tag"].get<std::string>();
    }
    desc.position = ReadVec3(json, "position", {}, file, path);
    desc.rotation = ReadVec3(json, "rotation", {}, file, path);
    desc.scale = ReadVec3(json, "scale", Vec3::One(), file, path);
    // Recorded before the children are parsed. A template root records the empty string, its own
    // reference path.
    context.objectPaths.insert(refPath);

    if (json.contains("components")) {
        const nlohmann::json& components = json["components"];
        if (!components.is_array()) {
            Fail(file, path, "\"components\": expected an array");
        }
        for (const auto& c : components) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Fail(file, path, "a component without a \"type\"");
            }
            const std::string type = c["type"].get<std::string>();
            ComponentDesc component;
            // The description keeps this pointer and does not own it, so the registry's entry must
            // stay in place for as long as the description is used.
            component.type = ComponentRegistry::Instance().Find(type);
            if (component.type == nullptr) {
                Fail(file, path, "unknown component type '" + type + "'");
            }
            // A component that gives only its type ends up with {} here, not null.
            component.fields = nlohmann::json::object();
            for (const auto& [field, value] : c.items()) {
                if (field == "type") {
                    continue;
                }
                // Only the field's name is checked at this point; its value waits for CheckFields.
                if (component.type->FindField(field) == nullptr) {
                    Fail(file, path, "component '" + type + "' has no field '" + field + "'");
                }
                component.fields[field] = value;
            }
            desc.components.push_back(std::move(component));
        }
    }
    if (json.contains("children")) {
        const nlohmann::json& children = json["children"];
        if (!children.is_array()) {
            Fail(file, path, "\"children\": expected an array");
        }
        for (const auto& child : children) {
            const std::string childName =
                child.is_object() && child.contains("name") && child["name"].is_string()
                    ? child["name"].get<std::string>()
                    : std::string();
            // An empty `refPath` adds no slash. In a template, child "Title" of the root is
            // "Title" and its child "Icon" is "Title/Icon"; in a scene with root "Menu" they are
            // "Menu/Title" and "Menu/Title/Icon".
            const std::string childRef = refPath.empty() ? childName : refPath + "/" + childName;
            desc.children.push_back(ParseOne(child, file, childRef, path, context));
        }
    }
    return desc;
}

// Field values are checked once every path of the file is known, so references may point
// forward in the file.
void CheckFields(const ObjectDesc& desc, const std::string& file, const FileContext& context) {
    for (const ComponentDesc& component : desc.components) {
        for (const auto& [field, value] : component.fields.items()) {
            // Not null for parsed descriptions, because ParseOne has already refused unknown field
            // names.
            const FieldInfo* info = component.type->FindField(field);
            if (std::string error = info->check(value, context); !error.empty()) {
                Fail(file, desc.displayPath,
                     "field '" + component.type->name + "." + field + "': " + error);
            }
        }
    }
    for (const ObjectDesc& child : desc.children) {
        CheckFields(child, file, context);
    }
}

// Links a created component to the description its fields come from. `desc` and `object` point
// into the vector given to BuildObjects, which must not change while entries are pending.
struct PendingComponent {
    Component* component;
    const ComponentDesc* desc;
    const ObjectDesc* object;
};

// Creates one object and its subtree without applying any component field. Components are queued
// in `pending` instead, a parent's before those of its children.
SceneObject* Create(const ObjectDesc& desc, Transform* parent, bool active,
                    InstanceContext& context, std::vector<PendingComponent>& pending) {
    SceneObject* object = SceneObject::Create(desc.name, parent, active);
    object->SetTag(desc.tag);
    Transform& t = object->GetTransform();
    t.SetLocalPosition(desc.position);
    t.SetLocalEulerAngles(desc.rotation);
    t.SetLocalScale(desc.scale);
    context.objects.emplace(desc.refPath, object);  // the first of equal paths wins, as in Find
    for (const ComponentDesc& c : desc.components) {
        Component* component = object->AddComponentInstance(c.type->create());
        pending.push_back({component, &c, &desc});
    }
    for (const ObjectDesc& child : desc.children) {
        // Children receive their own active flag at once; the inactive root above them is what
        // holds the subtree back.
        Create(child, &t, child.active, context, pending);
    }
    return object;
}

}  // namespace

// Returns the complete result or throws, so a caller never gets a partly checked list. An empty
// "roots" array gives an empty vector, while the template form gives exactly one entry, which
// ObjectTemplate depends on when it takes the front.
std::vector<ObjectDesc> ParseObjects(const nlohmann::json& roots, const std::string& file,
                                     bool rootsInPaths) {
    FileContext context;
    context.file = file;
    std::vector<ObjectDesc> parsed;
    if (rootsInPaths) {
        if (!roots.is_array()) {
            throw FileError(file + ": \"roots\" must be an array of objects");
        }
        for (const auto& root : roots) {
            const std::string name =
                root.is_object() && root.contains("name") && root["name"].is_string()
                    ? root["name"].get<std::string>()
                    : std::string();
            parsed.push_back(ParseOne(root, file, name, "", context));
        }
    } else {
        parsed.push_back(ParseOne(roots, file, "", "", context));
    }
    // Runs after the last root is parsed, so a field in the first root may name an object under
    // the last one.
    for (const ObjectDesc& desc : parsed) {
        CheckFields(desc, file, context);
    }
    return parsed;
}

// Walks the tree and calls `preload` for fields that have one. For a template field this leads
// through ObjectTemplate::Load back into this function; templates already in the cache end that
// recursion.
void PreloadObjects(const std::vector<ObjectDesc>& roots) {
    for (const ObjectDesc& desc : roots) {
        for (const ComponentDesc& component : desc.components) {
            for (const auto& [field, value] : component.fields.items()) {
                if (const FieldInfo* info = component.type->FindField(field);
                    info != nullptr && info->preload) {
                    info->preload(value);
                }
            }
        }
        PreloadObjects(desc.children);
    }
}

std::vector<SceneObject*> BuildObjects(const std::vector<ObjectDesc>& roots, Transform* parent,
                                       const std::string& file) {
    InstanceContext context;
    context.file = file;
    std::vector<PendingComponent> pending;
    std::vector<SceneObject*> built;
    // Roots start inactive so no component wakes before its fields are set.
    for (const ObjectDesc& root : roots) {
        built.push_back(Create(root, parent, false, context, pending));
    }
    // By now the objects of all roots are in `context.objects`, so a reference can be resolved
    // whichever root holds its target.
    for (const PendingComponent& p : pending) {
        context.objectPath = p.object->displayPath;
        for (const auto& [field, value] : p.desc->fields.items()) {
            p.desc->type->FindField(field)->apply(*p.component, value, context);
        }
    }
    // The first loop pushed one object per root, so equal indexes belong together. Activation
    // waits until the fields of every root are set, and a root described as inactive stays so.
    for (std::size_t i = 0; i < roots.size(); ++i) {
        built[i]->SetActive(roots[i].active);
    }
    return built;
}

}  // namespace engine
