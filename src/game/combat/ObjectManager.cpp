// The object pool: reuse first-free, drop the destroyed when a list grows.
#include "game/combat/ObjectManager.h"

#include <algorithm>

#include "engine/core/Log.h"

// Keeps the instances made from a template in one list and lends them out again before making new
// ones. CreateSceneObject gets an entry from FindObjectList, which takes the first free one or
// instantiates, and then places it. ObjectDestroy clears the ResourcesActive flag that marks an
// entry as lent and switches the object off. The lists hold weak references, so an instance can
// die elsewhere; its entry is skipped until the list next grows or is cleared.
engine::OrderedMap<const engine::ObjectTemplate*, std::vector<ObjectManager::SceneObjectList>>
    ObjectManager::m_ObjectList;

// Both tests are needed: the weak reference may be empty already, or may still reach an object
// that is marked destroyed.
bool ObjectManager::IsGone(const SceneObjectList& entry) {
    const engine::SceneObject* object = entry.Object.Get();
    return object == nullptr || object->IsDestroyed();
}

engine::SceneObject* ObjectManager::CreateSceneObject(engine::Transform* _Root, const Template& obj,
                                                      engine::Vec3 pos, engine::Vec3 _Angle,
                                                      engine::Vec3 scale, bool bDontDestroy) {
    std::optional<SceneObjectList> entry;
    if (_Root != nullptr) {
        entry = FindObjectList(obj, engine::Vec3{}, bDontDestroy);
        if (entry) {
            // The position is written after the parent is set, because pos is local to _Root; the
            // zero passed to the search is only a placeholder.
            entry->Trans->SetParent(_Root, true);
            entry->Trans->SetLocalPosition(pos);
        }
    } else {
        entry = FindObjectList(obj, pos, bDontDestroy);
    }
    if (!entry) {
        return nullptr;
    }
    entry->Trans->SetLocalScale(scale);
    entry->Trans->SetLocalEulerAngles(_Angle);
    engine::SceneObject* object = entry->Object.Get();
    object->SetActive(true);
    return object;
}

std::optional<ObjectManager::SceneObjectList> ObjectManager::FindObjectList(const Template& obj,
                                                                            engine::Vec3 pos,
                                                                            bool bDontDestroy) {
    if (obj == nullptr) {
        engine::Log::Warning("object pool: asked for an instance of no template");
        return std::nullopt;
    }
    std::vector<SceneObjectList>& list = m_ObjectList[obj.get()];
    for (SceneObjectList& entry : list) {
        // An entry whose marker is gone is passed over too, since nothing could tell whether it is
        // lent out.
        if (IsGone(entry) || entry.Active.Get() == nullptr || entry.Active->IsActive) {
            continue;
        }
        entry.Object->SetActive(true);
        entry.Active->IsActive = true;
        entry.Trans->SetLocalPosition(pos);
        return entry;
    }

    engine::SceneObject* object = obj->Instantiate();
    if (object == nullptr) {
        engine::Log::Warning("object pool: template '" + obj->File() + "' made no object");
        return std::nullopt;
    }
    object->GetTransform().SetPosition(pos);
    object->GetTransform().SetLocalEulerAngles(engine::Vec3{});
    SceneObjectList made{obj, engine::MakeWeak(object), {}, &object->GetTransform()};
    // With bDontDestroy no marker is added and no entry is filed, so ObjectDestroy later destroys
    // the object, unless its template brings a marker of its own.
    if (!bDontDestroy) {
        auto* active = object->GetComponent<ResourcesActive>();
        if (active == nullptr) {
            active = object->AddComponent<ResourcesActive>();
        }
        active->IsActive = true;
        made.Active = engine::MakeWeak(active);
        list.push_back(made);
    }
    // The result is a separate copy, so erasing here, which shifts the list, leaves it intact.
    std::erase_if(list, IsGone);
    return made;
}

void ObjectManager::ObjectDestroy(engine::SceneObject* sceneObject, bool child) {
    if (sceneObject == nullptr) {
        return;
    }
    if (child) {
        engine::Transform& transform = sceneObject->GetTransform();
        // Handing back never re-parents, so the child list stays as it is while we walk it.
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            // Passing false ends the walk at the direct children; grandchildren are not handed
            // back themselves.
            ObjectDestroy(&transform.GetChild(i)->GetObject(), false);
        }
    }
    if (auto* active = sceneObject->GetComponent<ResourcesActive>()) {
        active->IsActive = false;
        sceneObject->SetActive(false);
    } else {
        engine::SceneObject::Destroy(sceneObject);
    }
}

std::vector<engine::Weak<engine::SceneObject>> ObjectManager::LivingInstances() {
    // Collected first: switching an object off runs its components' code, which may ask the
    // pool for more instances while we would still be walking its lists.
    std::vector<engine::Weak<engine::SceneObject>> living;
    for (const auto& [key, list] : m_ObjectList) {
        for (const SceneObjectList& entry : list) {
            if (!IsGone(entry)) {
                living.push_back(entry.Object);
            }
        }
    }
    return living;
}

void ObjectManager::DestroyObjectList() {
    // Switching off one instance may free a later one; its weak reference then gives null, which
    // ObjectDestroy ignores.
    for (const auto& instance : LivingInstances()) {
        ObjectDestroy(instance.Get(), false);
    }
}

void ObjectManager::ObjectListClear() {
    for (const auto& instance : LivingInstances()) {
        engine::SceneObject::Destroy(instance.Get());
    }
    m_ObjectList.clear();
}
