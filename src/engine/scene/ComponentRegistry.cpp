// The component type registry.
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {

// Keeps the component types in one process-wide map, keyed by name. Register() fills it and
// refuses a name already present, while Find() and Names() read it. Entries are not removed and
// map nodes do not move, so a pointer from Find() stays valid while more types are added.
const FieldInfo* ComponentTypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& info : fields) {
        if (info.name == field) {
            return &info;
        }
    }
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::Register(ComponentTypeInfo info) {
    if (_types.contains(info.name)) {
        Log::Error("component type '" + info.name + "' is registered twice");
        return false;
    }
    // The key is copied out first, so that moving `info` cannot empty it.
    std::string name = info.name;
    _types.emplace(std::move(name), std::move(info));
    return true;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = _types.find(name);
    return it != _types.end() ? &it->second : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : _types) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
