// The shared parts of the field readers: references, vectors and colours.
#include "engine/scene/FieldCodec.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

// Checks and converts the JSON values of references, vectors and colours. The check functions
// return an error text, empty when the value fits. Resolve() and the read functions then take the
// value's shape for granted, so the matching check must have passed before they run. CheckRef()
// and Resolve() both turn "." into the empty path of the root, the first looking it up among the
// file's paths, the second among the objects being built.
SceneObject* InstanceContext::Resolve(const nlohmann::json& value) const {
    if (value.is_null()) {
        return nullptr;
    }
    const std::string path = value.at("ref").get<std::string>();
    auto it = objects.find(path == "." ? std::string() : path);
    return it != objects.end() ? it->second : nullptr;
}

void InstanceContext::Error(const std::string& message) const {
    Log::Error(file + ": object '" + objectPath + "': " + message);
}

namespace codec {

std::string Expect(bool ok, const char* kind) {
    return ok ? std::string() : std::string("expected ") + kind;
}

std::string CheckRef(const nlohmann::json& value, const FileContext& file) {
    if (value.is_null()) {
        return {};
    }
    // contains() must come before value["ref"], because indexing a const JSON object by a key it
    // lacks is undefined. The size test refuses objects with further keys.
    if (!value.is_object() || value.size() != 1 || !value.contains("ref") ||
        !value["ref"].is_string()) {
        return "expected {\"ref\": \"path\"} or null";
    }
    std::string path = value["ref"].get<std::string>();
    if (path == ".") {
        path.clear();
    }
    if (!file.objectPaths.contains(path)) {
        return "no object at path '" + value["ref"].get<std::string>() + "' in this file";
    }
    return {};
}

// `size` is the largest count allowed and 2 the smallest: with size 3 both [1, 2] and [1, 2, 3]
// pass, with size 2 only two numbers do.
std::string CheckVector(const nlohmann::json& value, std::size_t size) {
    if (!value.is_array() || value.size() < 2 || value.size() > size) {
        return "expected an array of " + std::to_string(size) + " numbers";
    }
    for (const auto& item : value) {
        if (!item.is_number()) {
            return "expected an array of " + std::to_string(size) + " numbers";
        }
    }
    return {};
}

Vec3 ReadVector(const nlohmann::json& value) {
    Vec3 v;
    v.x = value[0].get<float>();
    v.y = value[1].get<float>();
    // A Vec3 value may leave out z, which then keeps the value a new Vec3 has.
    if (value.size() > 2) {
        v.z = value[2].get<float>();
    }
    return v;
}

namespace {

// Writes `out` only when the whole text is valid. "#FF8000" has 7 characters, so the loop runs (7
// - 1) / 2 = 3 times and gives 255, 128 and 0; alpha keeps its preset 255, and the result is about
// (1, 0.5, 0, 1).
bool ParseHex(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    unsigned parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        unsigned value = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            // The 1 skips the '#': pair i = 1 sits at characters 3 and 4. The first digit of a
            // pair is multiplied by 16 when the second arrives, so "80" gives 8 * 16 + 0 = 128.
            const char c = text[1 + i * 2 + k];
            value *= 16;
            if (c >= '0' && c <= '9') {
                value += static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value += static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value += static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
        }
        parts[i] = value;
    }
    out = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
    return true;
}

}  // namespace

std::string CheckColor(const nlohmann::json& value) {
    Color ignored;
    if (value.is_string()) {
        return ParseHex(value.get<std::string>(), ignored)
                   ? std::string()
                   : "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        for (const auto& item : value) {
            if (!item.is_number()) {
                return "expected [r, g, b, a] numbers";
            }
        }
        return {};
    }
    return "expected a colour: [r, g, b, a] or \"#RRGGBBAA\"";
}

Color ReadColor(const nlohmann::json& value) {
    Color c;
    if (value.is_string()) {
        ParseHex(value.get<std::string>(), c);
        return c;
    }
    c.r = value[0].get<float>();
    c.g = value[1].get<float>();
    c.b = value[2].get<float>();
    // Alpha is optional in the array form too: [1, 0, 0] reads as opaque red.
    c.a = value.size() > 3 ? value[3].get<float>() : 1.0f;
    return c;
}

}  // namespace codec
}  // namespace engine
