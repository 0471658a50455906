// The base of the controllers that exist once and survive scene changes.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/FindObjects.h"
#include "engine/core/SceneObject.h"

template <class T>
class Singleton : public engine::Component {
  public:
    /// The one T: the registered one, else the first in the loaded scenes, else a new one on
    /// an object of its own that survives scene changes.
    static T* Instance() {
        if (_instance == nullptr) {
            _instance = engine::FindObjectOfType<T>();
        }
        if (_instance == nullptr) {
            engine::SceneObject* holder = engine::SceneObject::Create(TypeName());
            holder->KeepAcrossSceneChanges();
            _instance = holder->AddComponent<T>();
        }
        return _instance;
    }

    ~Singleton() override {
        if (_instance == this) {
            _instance = nullptr;
        }
    }

  protected:
    /// Survives scene changes; a second instance destroys its object.
    void Awake() override {
        GetObject().KeepAcrossSceneChanges();
        if (_instance != nullptr && _instance != this) {
            engine::SceneObject::Destroy(&GetObject());
            return;
        }
        _instance = static_cast<T*>(this);
    }

    static inline T* _instance = nullptr;

  private:
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && name ? name.get() : typeid(T).name();
    }
};
