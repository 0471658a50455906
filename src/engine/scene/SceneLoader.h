// Scene files ("Scenes/<name>", JSON: {"name": "...", "roots": [objects]}) and loading them.
//
// A background load advances once per frame (an engine hook): it reads and checks the file,
// then reports progress 0.9 and waits until activation is allowed. Activation builds the new
// scene's objects, makes it the active scene and unloads every other scene at the end of that
// frame; objects kept across scene changes stay. Progress is then 1 and the load is done.
// A missing or faulty file ends the load as failed, with one log line naming file and object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/ObjectDescription.h"

namespace engine {

class Scene;

class SceneLoadOperation {
  public:
    [[nodiscard]] float Progress() const { return _progress; }
    [[nodiscard]] bool IsDone() const { return _done; }
    [[nodiscard]] bool Failed() const { return _failed; }
    [[nodiscard]] bool AllowActivation() const { return _allowActivation; }
    /// While false the load stops at progress 0.9 (the scene is read but not built).
    void SetAllowActivation(bool allow) { _allowActivation = allow; }
    [[nodiscard]] const std::string& SceneName() const { return _name; }
    /// The new scene once activated, else nullptr.
    [[nodiscard]] Scene* LoadedScene() const { return _scene; }

  private:
    friend class SceneLoader;

    std::string _name;
    float _progress = 0;
    bool _done = false;
    bool _failed = false;
    bool _allowActivation = true;
    int _stage = 0;
    std::vector<ObjectDesc> _roots;
    std::string _file;
    Scene* _scene = nullptr;
    ScopedConnection _hook;
};

class SceneLoader {
  public:
    /// Starts loading the scene "Scenes/<name>" over the coming frames.
    static std::shared_ptr<SceneLoadOperation> LoadAsync(const std::string& name,
                                                         bool allowActivation = true);
    /// Loads, builds and activates a scene at once (start-up, tools, tests); nullptr on failure.
    static Scene* LoadNow(const std::string& name);
    /// Reads and checks "Scenes/<name>" without building it: empty when fine, else the problem
    /// naming the file and object (content checks, validate-data).
    [[nodiscard]] static std::string Check(const std::string& name);

  private:
    static void Advance(SceneLoadOperation& op);
    static bool Read(SceneLoadOperation& op);
    static void Activate(SceneLoadOperation& op);
};

}  // namespace engine
