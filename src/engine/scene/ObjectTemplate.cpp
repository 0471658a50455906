// Loading, caching and instantiating object templates.
#include "engine/scene/ObjectTemplate.h"

#include <map>

#include "engine/core/CurrentService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// The templates read through one resources loader. Each engine has its own; one that finds a
// different loader in use than the one it was filled from starts again, so templates never
// outlive the roots they were read from.
struct TemplateCache {
    const Resources* source = nullptr;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> templates;
};

std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>>& Cache() {
    TemplateCache& cache = CurrentService<TemplateCache>(
        nullptr, [] { return std::make_unique<TemplateCache>(); },
        []() -> TemplateCache& {
            static TemplateCache outsideEngines;
            return outsideEngines;
        });
    const Resources* source = &Resources::Instance();
    if (cache.source != source) {
        cache.templates.clear();
        cache.source = source;
    }
    return cache.templates;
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
