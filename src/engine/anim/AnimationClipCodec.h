// The file field kind for animation clips: {"animation": "Animations/bgCross"} or null.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<const AnimationClip>> {
    /// Checks that the clip exists and is a valid clip file.
    static std::string Check(const nlohmann::json& v, const FileContext& f);
    static void Apply(const nlohmann::json& v, std::shared_ptr<const AnimationClip>& out,
                      InstanceContext& i);
};

}  // namespace engine
