// Field readers for sprites and audio clips named in scene and template files.
#include "engine/resources/Resources.h"
#include "engine/scene/FieldCodec.h"

namespace engine {
namespace {

// Checks, loads and preloads the fields that name a sprite or an audio clip. Check accepts null or
// an object of the exact shape whose resource exists; Apply and Preload then read the keys without
// testing them, so they need values that passed Check. Apply stores the result and reports a
// failed load through the instance context, while Preload makes the same load call and drops the
// result. IsKeyedObject enforces the shape by counting matched keys, so a key must not stand in
// both of its lists.
bool IsKeyedObject(const nlohmann::json& v, std::initializer_list<const char*> required,
                   std::initializer_list<const char*> optional) {
    if (!v.is_object()) {
        return false;
    }
    std::size_t matched = 0;
    for (const char* key : required) {
        if (!v.contains(key) || !v[key].is_string()) {
            return false;
        }
        ++matched;
    }
    for (const char* key : optional) {
        if (v.contains(key)) {
            if (!v[key].is_string()) {
                return false;
            }
            ++matched;
        }
    }
    // Any key that was not counted makes the sizes differ: {"clip": "a", "loop": "b"} checked for
    // "clip" alone matches 1 of 2 and is refused.
    return matched == v.size();
}

}  // namespace

std::string FieldCodec<std::shared_ptr<const Sprite>>::Check(const nlohmann::json& v,
                                                             const FileContext&) {
    if (v.is_null()) {
        return {};
    }
    if (!IsKeyedObject(v, {"sprite"}, {"atlas"})) {
        return "expected {\"sprite\": \"path\"}, {\"atlas\": \"name\", \"sprite\": \"name\"} or "
               "null";
    }
    // Atlases are checked when built: their sprite lists are only known after decoding.
    const std::string path = v.contains("atlas") ? "Atlases/" + v["atlas"].get<std::string>()
                                                 : v["sprite"].get<std::string>();
    // With an atlas, only the atlas itself is looked up: {"atlas": "Shop", "sprite": "coin"} tests
    // "Atlases/Shop". A wrong sprite name inside it passes here and is reported by Apply.
    if (!Resources::Instance().Exists(path)) {
        return "no sprite or atlas at '" + path + "'";
    }
    return {};
}

void FieldCodec<std::shared_ptr<const Sprite>>::Apply(const nlohmann::json& v,
                                                      std::shared_ptr<const Sprite>& out,
                                                      InstanceContext& i) {
    // Cleared first, so an explicit null in the file replaces whatever default the component gave
    // the field.
    out = nullptr;
    if (v.is_null()) {
        return;
    }
    const std::string sprite = v["sprite"].get<std::string>();
    out = v.contains("atlas")
              ? Resources::Instance().LoadAtlasSprite(v["atlas"].get<std::string>(), sprite)
              : Resources::Instance().LoadSprite(sprite);
    if (out == nullptr) {
        i.Error("sprite '" + sprite + "' could not be loaded");
    }
}

// Chooses between atlas and single sprite just as Apply does. The two must stay in step, or Apply
// would ask for something that was not preloaded.
void FieldCodec<std::shared_ptr<const Sprite>>::Preload(const nlohmann::json& v) {
    if (v.is_null()) {
        return;
    }
    const std::string sprite = v["sprite"].get<std::string>();
    (void)(v.contains("atlas")
               ? Resources::Instance().LoadAtlasSprite(v["atlas"].get<std::string>(), sprite)
               : Resources::Instance().LoadSprite(sprite));
}

std::string FieldCodec<std::shared_ptr<const AudioClip>>::Check(const nlohmann::json& v,
                                                                const FileContext&) {
    if (v.is_null()) {
        return {};
    }
    // There are no optional keys, so "clip" has to be the only one.
    if (!IsKeyedObject(v, {"clip"}, {})) {
        return "expected {\"clip\": \"path\"} or null";
    }
    if (!Resources::Instance().Exists(v["clip"].get<std::string>())) {
        return "no audio clip at '" + v["clip"].get<std::string>() + "'";
    }
    return {};
}

void FieldCodec<std::shared_ptr<const AudioClip>>::Apply(const nlohmann::json& v,
                                                         std::shared_ptr<const AudioClip>& out,
                                                         InstanceContext& i) {
    out = v.is_null() ? nullptr : Resources::Instance().LoadAudioClip(v["clip"].get<std::string>());
    // Tells a deliberate null, which is no error, from a clip that failed to load.
    if (!v.is_null() && out == nullptr) {
        i.Error("audio clip '" + v["clip"].get<std::string>() + "' could not be loaded");
    }
}

void FieldCodec<std::shared_ptr<const AudioClip>>::Preload(const nlohmann::json& v) {
    // Null names no resource, and looking up a key in a const null value would throw.
    if (!v.is_null()) {
        (void)Resources::Instance().LoadAudioClip(v["clip"].get<std::string>());
    }
}

}  // namespace engine
