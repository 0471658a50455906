// Helpers for the trigger-area tests: objects with circle and box areas, and a listener that
// writes every contact into a journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxArea.h"
#include "engine/physics/CircleArea.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/EngineTest.h"

namespace engine::test {

/// Writes "<own object> enter <other object>" (or "exit") for each notification, then runs
/// `onEnter` when set.
class ContactJournal : public Component, public ContactListener {
  public:
    using Action = std::function<void(TriggerArea& own, TriggerArea& other)>;

    // The journal vector is held by reference and must outlive the component. An empty action
    // means that the contact is only written down.
    explicit ContactJournal(std::vector<std::string>& journal, Action onEnter = {})
        : _journal(journal), _onEnter(std::move(onEnter)) {}

    // The line is written before the action runs, because the action may free or hide either
    // object. Neither reference may be used after it.
    void OnContactEnter(TriggerArea& own, TriggerArea& other) override {
        _journal.push_back(own.GetObject().Name() + " enter " + other.GetObject().Name());
        if (_onEnter) {
            _onEnter(own, other);
        }
    }
    void OnContactExit(TriggerArea& own, TriggerArea& other) override {
        _journal.push_back(own.GetObject().Name() + " exit " + other.GetObject().Name());
    }

  private:
    std::vector<std::string>& _journal;
    Action _onEnter;
};

// Members of a derived class are destroyed before those of its base, so without the reset below
// `contacts` would go while the engine still held journals pointing to it.
class PhysicsTest : public EngineTest {
  protected:
    // The engine goes first: its objects' listeners refer to `contacts`.
    ~PhysicsTest() override { engine.reset(); }

    // Looked up on each call, so it stays right after a test replaces `engine`.
    PhysicsWorld& World() { return PhysicsWorld::Of(*engine); }

    // The position is local, so under a parent it is scaled, turned and shifted with that parent.
    SceneObject* Place(const std::string& name, Vec2 position, SceneObject* parent = nullptr,
                       bool active = true) {
        SceneObject* object = Make(name, parent, active);
        object->GetTransform().SetLocalPosition({position.x, position.y, 0});
        return object;
    }
    CircleArea* Circle(const std::string& name, Vec2 position, float radius,
                       SceneObject* parent = nullptr) {
        return Place(name, position, parent)->AddComponent<CircleArea>(radius);
    }
    // `size` is the full extent, and the turn is about the z axis.
    BoxArea* Box(const std::string& name, Vec2 position, Vec2 size, float degrees = 0,
                 SceneObject* parent = nullptr) {
        SceneObject* object = Place(name, position, parent);
        object->GetTransform().SetLocalEulerAngles({0, 0, degrees});
        return object->AddComponent<BoxArea>(size);
    }
    // The journal hears for every area of the object, not just `area`. Calling this for two areas
    // of one object would write each contact twice. The result lets a test disable the listener.
    ContactJournal* Listen(TriggerArea* area, ContactJournal::Action onEnter = {}) {
        return area->GetObject().AddComponent<ContactJournal>(contacts, std::move(onEnter));
    }
    // Sets the local place, which for a child is relative to its parent.
    static void MoveTo(TriggerArea* area, Vec2 position) {
        area->GetTransform().SetLocalPosition({position.x, position.y, 0});
    }
    static std::vector<std::string> Names(const std::vector<TriggerArea*>& areas) {
        std::vector<std::string> names;
        for (const TriggerArea* area : areas) {
            names.push_back(area->GetObject().Name());
        }
        return names;
    }

    std::vector<std::string> contacts;
};

}  // namespace engine::test
