// A fixture with a fresh engine (and so fresh services) per test, and a component that records
// its lifecycle calls.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine::test {

/// Records "<name>.<event>" for each lifecycle call into a shared journal.
class Recorder : public Component {
  public:
    Recorder(std::string name, std::vector<std::string>& journal)
        : _name(std::move(name)), _journal(journal) {}

    int updates = 0;

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* event) { _journal.push_back(_name + "." + event); }

    std::string _name;
    std::vector<std::string>& _journal;
};

/// A component with nothing of its own, to own frame tasks in tests.
class TaskOwner : public Component {};

class EngineTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 60.0;

    void Frames(int count, double step = kStep) { engine->RunFrames(count, step); }
    SceneObject* Make(const std::string& name, SceneObject* parent = nullptr, bool active = true) {
        return SceneObject::Create(name, parent ? &parent->GetTransform() : nullptr, active);
    }
    Recorder* Record(SceneObject* object, const std::string& name) {
        return object->AddComponent<Recorder>(name, journal);
    }
    /// Gives the test's engine its `Kind` of service, an `Actual` made of `args`; it is what
    /// Kind::Instance() answers until the engine ends, and it ends with it.
    template <class Kind, class Actual = Kind, class... Args>
    Actual& Give(Args&&... args) {
        return engine->Services().Give<Kind>(std::make_unique<Actual>(std::forward<Args>(args)...));
    }

    std::vector<std::string> journal;  // before the engine: components write to it as they go
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

}  // namespace engine::test
