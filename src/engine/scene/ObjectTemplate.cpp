// Loading, caching and instantiating object templates.
#include "engine/scene/ObjectTemplate.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const ObjectTemplate> ObjectTemplate::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    auto text = Resources::Instance().LoadText(path);
    if (text == nullptr) {
        return nullptr;  // the loader has said which path is missing
    }
    try {
        auto loaded = Parse(text->Text(), text->File().string());
        // Cached first, so a template that names itself (a pool's own template) ends the walk.
        cache.emplace(std::string(path), loaded);
        PreloadObjects(loaded->_roots);
        return loaded;
    } catch (const FileError& error) {
        Log::Error(std::string("template '") + std::string(path) + "' not loaded: " + error.what());
        return nullptr;
    }
}

std::shared_ptr<const ObjectTemplate> ObjectTemplate::Parse(std::string_view text,
                                                            std::string file) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        throw FileError(file + ": not valid JSON");
    }
    auto loaded = std::make_shared<ObjectTemplate>();
    loaded->_roots = ParseObjects(json, file, false);
    loaded->_file = std::move(file);
    return loaded;
}

void ObjectTemplate::ClearCache() {
    Cache().clear();
}

SceneObject* ObjectTemplate::Instantiate(Transform* parent) const {
    return BuildObjects(_roots, parent, _file).front();
}

std::string FieldCodec<std::shared_ptr<const ObjectTemplate>>::Check(const nlohmann::json& v,
                                                                     const FileContext&) {
    if (v.is_null()) {
        return {};
    }
    if (!v.is_object() || v.size() != 1 || !v.contains("template") || !v["template"].is_string()) {
        return "expected {\"template\": \"path\"} or null";
    }
    const std::string path = v["template"].get<std::string>();
    if (!Resources::Instance().Exists(path)) {
        return "no template at '" + path + "'";
    }
    return {};
}

void FieldCodec<std::shared_ptr<const ObjectTemplate>>::Apply(
    const nlohmann::json& v, std::shared_ptr<const ObjectTemplate>& out, InstanceContext& i) {
    out = v.is_null() ? nullptr : ObjectTemplate::Load(v["template"].get<std::string>());
    if (!v.is_null() && out == nullptr) {
        i.Error("template '" + v["template"].get<std::string>() + "' could not be loaded");
    }
}

void FieldCodec<std::shared_ptr<const ObjectTemplate>>::Preload(const nlohmann::json& v) {
    if (!v.is_null()) {
        (void)ObjectTemplate::Load(v["template"].get<std::string>());
    }
}

}  // namespace engine
