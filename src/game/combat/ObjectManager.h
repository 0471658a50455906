// The process-wide pool of scene objects made from object templates: a handed-back instance is
// only switched off, and the next request for the same template gives it out again.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Weak.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/combat/ResourcesActive.h"

class ObjectManager : public engine::Component {
  public:
    using Template = std::shared_ptr<const engine::ObjectTemplate>;

    /// One instance made from a template. `Object` and `Active` turn empty when the instance
    /// is freed; `Trans` is valid while `Object` is.
    struct SceneObjectList {
        Template key;
        engine::Weak<engine::SceneObject> Object;
        engine::Weak<ResourcesActive> Active;  // empty for an unpooled instance
        engine::Transform* Trans = nullptr;
    };

    /// Every template's instances, in the order they were made.
    static engine::OrderedMap<const engine::ObjectTemplate*, std::vector<SceneObjectList>>
        m_ObjectList;

    /// An instance of `obj` under `_Root` (or a root of the active scene) at local `pos` with
    /// local Euler angles `_Angle` and local `scale`, switched on; nullptr (logged) when there
    /// is no template.
    static engine::SceneObject* CreateSceneObject(engine::Transform* _Root, const Template& obj,
                                                  engine::Vec3 pos, engine::Vec3 _Angle,
                                                  engine::Vec3 scale, bool bDontDestroy);
    /// The first free instance of `obj` switched on at local `pos`, or a new one at world `pos`;
    /// with `bDontDestroy` a new instance is made outside the pool. Nothing for no template.
    static std::optional<SceneObjectList> FindObjectList(const Template& obj, engine::Vec3 pos,
                                                         bool bDontDestroy);
    /// Hands an instance back (switched off, free); an object not from the pool is destroyed.
    /// With `child`, its children are handed back first.
    static void ObjectDestroy(engine::SceneObject* sceneObject, bool child);
    /// Hands back every living instance of every template.
    static void DestroyObjectList();
    /// Destroys every living instance and forgets every template.
    static void ObjectListClear();

  private:
    static bool IsGone(const SceneObjectList& entry);
    static std::vector<engine::Weak<engine::SceneObject>> LivingInstances();
};
