// Reading, checking and activating scene files.
#include "engine/scene/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

namespace engine {

// Loads scenes over several frames or at once, through the same Read and Activate steps. LoadAsync
// connects Advance to a frame hook, and the operation's `_stage` decides what each call does;
// LoadNow runs both steps directly. Read fills `_roots` and `_file` and Activate uses them, so
// Activate may only follow a successful Read. A FileError is caught in Read, which logs it, or in
// Check, which returns its text.
std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(const std::string& name,
                                                           bool allowActivation) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->_name = name;
    op->_allowActivation = allowActivation;
    Engine& engine = Engine::Current();
    // The hook holds the operation until it is done; a weak reference would lose a load whose
    // caller only polls a scene name.
    op->_hook = engine.Hooks(FramePhase::Animation).Connect([op] { Advance(*op); });
    return op;
}

// The operation is local and never hooked to a frame, so its stage and activation flag play no
// part here.
Scene* SceneLoader::LoadNow(const std::string& name) {
    SceneLoadOperation op;
    op._name = name;
    if (!Read(op)) {
        return nullptr;
    }
    Activate(op);
    return op._scene;
}

// Does one stage per call, so activation comes on the third call at the earliest: the first sets
// progress 0.1, the second reads the file and sets 0.9, the third activates.
void SceneLoader::Advance(SceneLoadOperation& op) {
    switch (op._stage) {
        case 0:
            // The first frame only reports that the load has begun.
            op._progress = 0.1f;
            op._stage = 1;
            return;
        case 1:
            if (!Read(op)) {
                // A failed load also counts as done, so code waiting on IsDone does not wait
                // forever.
                op._failed = true;
                op._done = true;
                // The stage is still 1, so a hook left connected would read the faulty file again
                // every frame.
                op._hook.Disconnect();
                return;
            }
            op._progress = 0.9f;
            op._stage = 2;
            return;
        default:
            // The hook stays connected, so the flag is looked at again on the next call.
            if (!op._allowActivation) {
                return;
            }
            Activate(op);
            // The stage stays 2; without this the next frame would activate again and replace the
            // new scene with an empty one, as `_roots` has been cleared.
            op._hook.Disconnect();
            return;
    }
}

namespace {

// Reads and checks "Scenes/<name>"; throws FileError naming the file and object.
std::vector<ObjectDesc> ReadSceneFile(const std::string& name, std::string& file) {
    auto text = Resources::Instance().LoadText("Scenes/" + name);
    if (text == nullptr) {
        throw FileError("Scenes/" + name + ": no such scene file");
    }
    file = text->File().string();
    nlohmann::json json = nlohmann::json::parse(text->Text(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw FileError(file + ": not a JSON object");
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "name" && key != "roots") {
            throw FileError(file + ": unknown key \"" + key + "\"");
        }
    }
    // A file without "roots" is valid and gives a scene with no objects.
    return ParseObjects(json.value("roots", nlohmann::json::array()), file, true);
}

}  // namespace

// Covers structure and field values but builds nothing, so faults that only show when fields are
// applied, such as a sprite missing from its atlas, are not found.
std::string SceneLoader::Check(const std::string& name) {
    try {
        std::string file;
        (void)ReadSceneFile(name, file);
    } catch (const FileError& error) {
        return error.what();
    }
    return {};
}

bool SceneLoader::Read(SceneLoadOperation& op) {
    try {
        op._roots = ReadSceneFile(op._name, op._file);
    } catch (const FileError& error) {
        Log::Error(std::string("scene '") + op._name + "' not loaded: " + error.what());
        return false;
    }
    return true;
}

void SceneLoader::Activate(SceneLoadOperation& op) {
    Engine& engine = Engine::Current();
    // Collected before the new scene is created, so that scene cannot land in the list of those to
    // unload.
    std::vector<Scene*> previous;
    for (Scene* scene : engine.LoadedScenes()) {
        if (scene != &engine.KeptScene()) {
            previous.push_back(scene);
        }
    }
    Scene& scene = engine.CreateScene(op._name);
    // Must come before BuildObjects, which is given no parent and so places its roots in the
    // active scene.
    engine.SetActiveScene(scene);
    for (Scene* old : previous) {
        engine.UnloadScene(*old);
    }
    BuildObjects(op._roots, nullptr, op._file);
    // The caller may hold the operation long after the load, and the descriptions are not needed
    // once the objects exist.
    op._roots.clear();
    op._scene = &scene;
    op._progress = 1.0f;
    op._done = true;
}

}  // namespace engine
