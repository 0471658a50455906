// Reading animation clip fields of scene and template files.
#include "engine/anim/AnimationClipCodec.h"

#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Checks and loads clip fields. Check and Apply both use AnimationClip::TryLoad, so a clip parsed
// during the check comes from the cache when applied, while the loader keeps the same text. Apply
// does not test the form again and needs a value that Check accepts.
bool IsClipReference(const nlohmann::json& v) {
    return v.is_object() && v.size() == 1 && v.contains("animation") && v["animation"].is_string();
}

}  // namespace

std::string FieldCodec<std::shared_ptr<const AnimationClip>>::Check(const nlohmann::json& v,
                                                                    const FileContext&) {
    if (v.is_null()) {
        return {};
    }
    if (!IsClipReference(v)) {
        return "expected {\"animation\": \"path\"} or null";
    }
    const std::string path = v["animation"].get<std::string>();
    // Asked first because TryLoad would make the loader log a missing file.
    if (!Resources::Instance().Exists(path)) {
        return "no animation clip at '" + path + "'";
    }
    std::string error;
    if (AnimationClip::TryLoad(path, error) == nullptr) {
        return error;
    }
    return {};
}

void FieldCodec<std::shared_ptr<const AnimationClip>>::Apply(
    const nlohmann::json& v, std::shared_ptr<const AnimationClip>& out, InstanceContext& i) {
    // A null field or a failed load thus leaves no earlier clip behind.
    out = nullptr;
    if (v.is_null()) {
        return;
    }
    std::string error;
    out = AnimationClip::TryLoad(v["animation"].get<std::string>(), error);
    if (out == nullptr) {
        i.Error(error);
    }
}

}  // namespace engine
