// Object templates: trees of objects kept in JSON text resources, built on request.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/ObjectDescription.h"

namespace engine {

class SceneObject;
class Transform;

class ObjectTemplate {
  public:
    /// Loads the template at a resource path ("Popups/Popup_Shop") once for the running engine
    /// and the resources loader in use; later calls share it.
    /// A missing or faulty file logs one line naming the file and object and gives nullptr.
    [[nodiscard]] static std::shared_ptr<const ObjectTemplate> Load(std::string_view path);
    /// Parses a template from text; `file` names it in messages. Throws FileError.
    [[nodiscard]] static std::shared_ptr<const ObjectTemplate> Parse(std::string_view text,
                                                                     std::string file);
    /// Forgets the templates read so far (a test that rewrites a template file).
    static void ClearCache();

    /// Builds a new instance under `parent` (nullptr: a root of the active scene), its local
    /// values as in the file. Fields are set before any Awake runs.
    SceneObject* Instantiate(Transform* parent = nullptr) const;

    [[nodiscard]] const std::string& File() const { return _file; }
    [[nodiscard]] const ObjectDesc& Root() const { return _roots.front(); }

  private:
    std::string _file;
    std::vector<ObjectDesc> _roots;  // exactly one
};

}  // namespace engine
