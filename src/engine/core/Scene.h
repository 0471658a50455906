// A loaded scene: a name and its root objects in order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] std::size_t RootCount() const { return _roots.size(); }
    [[nodiscard]] SceneObject* GetRoot(std::size_t index) const;
    /// The first root of that name, active or not, or nullptr.
    [[nodiscard]] SceneObject* FindRoot(std::string_view name) const;
    /// The first active object of that name in tree order, or nullptr.
    [[nodiscard]] SceneObject* FindActive(std::string_view name) const;
    /// True once an unload has been asked for; the scene goes at the end of the frame.
    [[nodiscard]] bool IsUnloading() const { return _unloading; }

  private:
    friend class Transform;
    friend class SceneObject;
    friend class Engine;

    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    bool _unloading = false;
};

}  // namespace engine
