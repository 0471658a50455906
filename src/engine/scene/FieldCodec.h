// Readers of the field values that scene and template files set on components.
//
// Values by kind:  bool -> true/false;  integers and enums -> integer numbers in range;
// float/double -> numbers;  std::string -> text;  Vec2/Vec3 -> [x, y] / [x, y, z];
// Color -> [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA";  an object of the same file, its
// transform or one of its components -> {"ref": "path"} (null for none);  an object template ->
// {"template": "Popups/Popup_Shop"};  sprites -> {"sprite": "Bg/stage1_1"} or
// {"atlas": "UI", "sprite": "btn_ok"};  audio clips -> {"clip": "Sound/Bgm/world"};
// std::vector of any of these -> an array.
//
// Reference paths: in a template file they start below the template's root ("" or "." is the
// root itself, "Panel/Button" a grandchild); in a scene file they start with a root's name.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

class ObjectTemplate;
class Sprite;
class AudioClip;

/// What a check may know of the file: its name and the paths of its objects.
struct FileContext {
    std::string file;
    std::set<std::string> objectPaths;
};

/// What applying a value may reach: the objects of the instance being built, by path.
struct InstanceContext {
    std::string file;
    std::string objectPath;  // the object whose component is being set, for messages
    std::map<std::string, SceneObject*> objects;

    [[nodiscard]] SceneObject* Resolve(const nlohmann::json& value) const;
    void Error(const std::string& message) const;
};

namespace codec {
std::string CheckRef(const nlohmann::json& value, const FileContext& file);
std::string Expect(bool ok, const char* kind);
std::string CheckVector(const nlohmann::json& value, std::size_t size);
Vec3 ReadVector(const nlohmann::json& value);
std::string CheckColor(const nlohmann::json& value);
Color ReadColor(const nlohmann::json& value);
}  // namespace codec

template <class V, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(V) == 0, "this field kind cannot be set from a file");
};

/// Codecs of values that name resources also have `Preload(value)`, which loads what a checked
/// value names without building anything.
template <class V>
concept PreloadingCodec = requires(const nlohmann::json& v) {
    FieldCodec<V>::Preload(v);
};

template <>
struct FieldCodec<bool> {
    static std::string Check(const nlohmann::json& v, const FileContext&) {
        return codec::Expect(v.is_boolean(), "true or false");
    }
    static void Apply(const nlohmann::json& v, bool& out, InstanceContext&) { out = v.get<bool>(); }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static std::string Check(const nlohmann::json& v, const FileContext&) {
        if (v.is_number_unsigned()) {
            return codec::Expect(
                v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<V>::max()),
                "an integer in range");
        }
        if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            return codec::Expect(
                i >= static_cast<std::int64_t>(std::numeric_limits<V>::min()) &&
                    (i < 0 || static_cast<std::uint64_t>(i) <=
                                  static_cast<std::uint64_t>(std::numeric_limits<V>::max())),
                "an integer in range");
        }
        return codec::Expect(false, "an integer");
    }
    static void Apply(const nlohmann::json& v, V& out, InstanceContext&) { out = v.get<V>(); }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    using Under = std::underlying_type_t<V>;
    static std::string Check(const nlohmann::json& v, const FileContext& f) {
        return FieldCodec<Under>::Check(v, f);
    }
    static void Apply(const nlohmann::json& v, V& out, InstanceContext&) {
        out = static_cast<V>(v.get<Under>());
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static std::string Check(const nlohmann::json& v, const FileContext&) {
        return codec::Expect(v.is_number(), "a number");
    }
    static void Apply(const nlohmann::json& v, V& out, InstanceContext&) { out = v.get<V>(); }
};

template <>
struct FieldCodec<std::string> {
    static std::string Check(const nlohmann::json& v, const FileContext&) {
        return codec::Expect(v.is_string(), "a text");
    }
    static void Apply(const nlohmann::json& v, std::string& out, InstanceContext&) {
        out = v.get<std::string>();
    }
};

template <>
struct FieldCodec<Vec2> {
    static std::string Check(const nlohmann::json& v, const FileContext&) {
        return codec::CheckVector(v, 2);
    }
    static void Apply(const nlohmann::json& v, Vec2& out, InstanceContext&) {
        out = codec::ReadVector(v).XY();
    }
};

template <>
struct FieldCodec<Vec3> {
    static std::string Check(const nlohmann::json& v, const FileContext&) {
        return codec::CheckVector(v, 3);
    }
    static void Apply(const nlohmann::json& v, Vec3& out, InstanceContext&) {
        out = codec::ReadVector(v);
    }
};

template <>
struct FieldCodec<Color> {
    static std::string Check(const nlohmann::json& v, const FileContext&) {
        return codec::CheckColor(v);
    }
    static void Apply(const nlohmann::json& v, Color& out, InstanceContext&) {
        out = codec::ReadColor(v);
    }
};

template <>
struct FieldCodec<SceneObject*> {
    static std::string Check(const nlohmann::json& v, const FileContext& f) {
        return codec::CheckRef(v, f);
    }
    static void Apply(const nlohmann::json& v, SceneObject*& out, InstanceContext& i) {
        out = i.Resolve(v);
    }
};

template <>
struct FieldCodec<Transform*> {
    static std::string Check(const nlohmann::json& v, const FileContext& f) {
        return codec::CheckRef(v, f);
    }
    static void Apply(const nlohmann::json& v, Transform*& out, InstanceContext& i) {
        SceneObject* object = i.Resolve(v);
        out = object != nullptr ? &object->GetTransform() : nullptr;
    }
};

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string Check(const nlohmann::json& v, const FileContext& f) {
        return codec::CheckRef(v, f);
    }
    static void Apply(const nlohmann::json& v, T*& out, InstanceContext& i) {
        out = nullptr;
        if (SceneObject* object = i.Resolve(v)) {
            out = object->GetComponent<T>();
            if (out == nullptr) {
                i.Error("the object '" + v.at("ref").get<std::string>() +
                        "' has no component of the kind this field needs");
            }
        }
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static std::string Check(const nlohmann::json& v, const FileContext& f) {
        if (!v.is_array()) {
            return "expected an array";
        }
        for (std::size_t n = 0; n < v.size(); ++n) {
            if (std::string error = FieldCodec<V>::Check(v[n], f); !error.empty()) {
                return "item " + std::to_string(n) + ": " + error;
            }
        }
        return {};
    }
    static void Apply(const nlohmann::json& v, std::vector<V>& out, InstanceContext& i) {
        out.clear();
        out.reserve(v.size());
        for (const auto& item : v) {
            V value{};
            FieldCodec<V>::Apply(item, value, i);
            out.push_back(std::move(value));
        }
    }
    static void Preload(const nlohmann::json& v) requires PreloadingCodec<V> {
        for (const auto& item : v) {
            FieldCodec<V>::Preload(item);
        }
    }
};

// Resource references; defined beside the resources they load.
template <>
struct FieldCodec<std::shared_ptr<const ObjectTemplate>> {
    static std::string Check(const nlohmann::json& v, const FileContext& f);
    static void Apply(const nlohmann::json& v, std::shared_ptr<const ObjectTemplate>& out,
                      InstanceContext& i);
    static void Preload(const nlohmann::json& v);
};

template <>
struct FieldCodec<std::shared_ptr<const Sprite>> {
    static std::string Check(const nlohmann::json& v, const FileContext& f);
    static void Apply(const nlohmann::json& v, std::shared_ptr<const Sprite>& out,
                      InstanceContext& i);
    static void Preload(const nlohmann::json& v);
};

template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
    static std::string Check(const nlohmann::json& v, const FileContext& f);
    static void Apply(const nlohmann::json& v, std::shared_ptr<const AudioClip>& out,
                      InstanceContext& i);
    static void Preload(const nlohmann::json& v);
};

}  // namespace engine
