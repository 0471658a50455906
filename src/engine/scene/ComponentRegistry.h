// The registry of component types that scene and template files may name.
//
// Each component class registers once, in its own .cpp, with the fields that files may set:
//
//     MB_REGISTER_COMPONENT(EnemyTank, [](engine::ComponentFields<EnemyTank>& f) {
//         f.Add("speed", &EnemyTank::speed).Add("body", &EnemyTank::body);
//     });
//
// The macro defines `RegisterEnemyTankComponent()`, which registers the type the first time it
// is called. Nothing registers by itself: each layer's registration function calls its types'
// (engine::RegisterEngineComponents, RegisterGameComponents), and programs, tests, benchmarks
// and fuzzers call that at start-up. Field values are read by the codecs of FieldCodec.h.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

struct FieldInfo {
    std::string name;
    /// Checks a value without applying it; returns an error text, empty when fine.
    std::function<std::string(const nlohmann::json&, const FileContext&)> check;
    /// Sets the field of a freshly created component.
    std::function<void(Component&, const nlohmann::json&, InstanceContext&)> apply;
    /// Loads the resources a checked value names (sprites, sounds, templates), so that building
    /// the object later reads nothing; empty for fields that name none.
    std::function<void(const nlohmann::json&)> preload;
};

struct ComponentTypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;

    [[nodiscard]] const FieldInfo* FindField(std::string_view field) const;
};

template <class T>
class ComponentFields {
  public:
    explicit ComponentFields(ComponentTypeInfo& info) : _info(info) {}

    /// Declares a field that files may set, by its name in the file.
    template <class V>
    ComponentFields& Add(std::string name, V T::*member) {
        FieldInfo field;
        field.name = name;
        field.check = [](const nlohmann::json& value, const FileContext& file) {
            return FieldCodec<V>::Check(value, file);
        };
        field.apply = [member](Component& component, const nlohmann::json& value,
                               InstanceContext& instance) {
            FieldCodec<V>::Apply(value, static_cast<T&>(component).*member, instance);
        };
        if constexpr (PreloadingCodec<V>) {
            field.preload = [](const nlohmann::json& value) { FieldCodec<V>::Preload(value); };
        }
        _info.fields.push_back(std::move(field));
        return *this;
    }

    /// Declares a field that files set through a setter, for classes that check their values
    /// (`SetRadius(float)`, `SetColorFilter(Color)`).
    template <class Arg>
    ComponentFields& Add(std::string name, void (T::*setter)(Arg)) {
        using V = std::remove_cvref_t<Arg>;
        FieldInfo field;
        field.name = name;
        field.check = [](const nlohmann::json& value, const FileContext& file) {
            return FieldCodec<V>::Check(value, file);
        };
        field.apply = [setter](Component& component, const nlohmann::json& value,
                               InstanceContext& instance) {
            V decoded{};
            FieldCodec<V>::Apply(value, decoded, instance);
            (static_cast<T&>(component).*setter)(std::move(decoded));
        };
        if constexpr (PreloadingCodec<V>) {
            field.preload = [](const nlohmann::json& value) { FieldCodec<V>::Preload(value); };
        }
        _info.fields.push_back(std::move(field));
        return *this;
    }

  private:
    ComponentTypeInfo& _info;
};

class ComponentRegistry {
  public:
    [[nodiscard]] static ComponentRegistry& Instance();

    /// Adds a type; a second registration of the same name is refused (logged).
    bool Register(ComponentTypeInfo info);
    [[nodiscard]] const ComponentTypeInfo* Find(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> Names() const;

  private:
    std::map<std::string, ComponentTypeInfo, std::less<>> _types;
};

template <class T>
bool RegisterComponent(std::string name,
                       const std::function<void(ComponentFields<T>&)>& describe = {}) {
    ComponentTypeInfo info;
    info.name = std::move(name);
    info.create = [] { return std::make_unique<T>(); };
    if (describe) {
        ComponentFields<T> fields(info);
        describe(fields);
    }
    return ComponentRegistry::Instance().Register(std::move(info));
}

}  // namespace engine

#define MB_REGISTER_COMPONENT(Type, ...)                                         \
    void Register##Type##Component() {                                           \
        [[maybe_unused]] static const bool registered =                          \
            ::engine::RegisterComponent<Type>(#Type __VA_OPT__(, ) __VA_ARGS__); \
    }                                                                            \
    static_assert(true)
