// The frame's update walk skips subtrees where nothing updates: every change that gives such a
// subtree something to update (or takes one thing away beside others) must be seen at once.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace engine {
namespace {

using test::EngineTest;
using test::Recorder;
using test::TaskOwner;
using ::testing::ElementsAre;

// Notes its name in a shared list on every Update.
class UpdateNoter : public Component {
  public:
    UpdateNoter(std::string name, std::vector<std::string>& order)
        : _name(std::move(name)), _order(order) {}

  protected:
    void Update() override { _order.push_back(_name); }

  private:
    std::string _name;
    std::vector<std::string>& _order;
};

// A quiet subtree ("quiet" with child "a", which holds a component without an Update of its
// own) and a busy one ("busy", updating). A case's `setup` adds what it needs before the quiet
// subtree has dropped out of the walk; `act` changes the tree; then every recorder in `targets`
// must update on each of the following frames.
struct WalkFixture {
    explicit WalkFixture(std::vector<std::string>& into) : journal(into) {}

    std::vector<std::string>& journal;
    SceneObject* quiet = nullptr;
    SceneObject* a = nullptr;
    SceneObject* busy = nullptr;
    std::vector<Recorder*> recorders;

    SceneObject* Make(const std::string& name, SceneObject* parent, bool active = true) {
        return SceneObject::Create(name, parent ? &parent->GetTransform() : nullptr, active);
    }
    Recorder* Add(SceneObject* object) {
        recorders.push_back(object->AddComponent<Recorder>(object->Name(), journal));
        return recorders.back();
    }
};

struct WalkCase {
    const char* name;
    std::function<void(WalkFixture&)> setup;
    std::function<void(WalkFixture&)> act;
    std::vector<std::size_t> targets;  // indexes into WalkFixture::recorders, after `act`
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateWalkTest : public EngineTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(UpdateWalkTest, TheChangedSubtreeUpdatesOnTheNextFrames) {
    const WalkCase& c = GetParam();
    WalkFixture f(journal);
    f.quiet = f.Make("quiet", nullptr);
    f.a = f.Make("a", f.quiet);
    f.a->AddComponent<TaskOwner>();
    f.busy = f.Make("busy", nullptr);
    f.Add(f.busy);
    c.setup(f);
    Frames(3);  // the component without an Update drops out of the walk

    std::vector<int> before;
    for (const Recorder* r : f.recorders) {
        before.push_back(r->updates);
    }
    c.act(f);
    before.resize(f.recorders.size(), 0);
    constexpr int kFrames = 3;
    Frames(kFrames);
    for (std::size_t target : c.targets) {
        ASSERT_LT(target, f.recorders.size());
        EXPECT_EQ(f.recorders[target]->updates - before[target], kFrames) << "recorder " << target;
    }
}

const WalkCase kWalkCases[] = {
    {"ComponentAdded", [](WalkFixture&) {}, [](WalkFixture& f) { f.Add(f.a); }, {0, 1}},
    {"ComponentAddedToANewChild",
     [](WalkFixture&) {},
     [](WalkFixture& f) { f.Add(f.Make("b", f.a)); },
     {0, 1}},
    {"DisabledComponentEnabled",
     [](WalkFixture& f) { f.Add(f.a)->SetEnabled(false); },
     [](WalkFixture& f) { f.recorders[1]->SetEnabled(true); },
     {0, 1}},
    {"InactiveChildActivated",
     [](WalkFixture& f) { f.Add(f.Make("b", f.a, false)); },
     [](WalkFixture& f) { f.a->GetTransform().GetChild(0)->GetObject().SetActive(true); },
     {0, 1}},
    {"UpdatingObjectMovedIntoIt",
     [](WalkFixture& f) { f.Add(f.Make("m", f.busy)); },
     [](WalkFixture& f) { f.recorders[1]->GetTransform().SetParent(&f.a->GetTransform()); },
     {0, 1}},
    {"UpdatingObjectMovedOutBesideAnother",
     [](WalkFixture& f) {
         f.Add(f.Make("x", f.busy));
         f.Add(f.Make("y", f.busy));
     },
     [](WalkFixture& f) { f.recorders[1]->GetTransform().SetParent(&f.a->GetTransform()); },
     {0, 1, 2}},
    {"OneOfTwoComponentsDestroyed",
     [](WalkFixture& f) {
         f.Add(f.busy);
         f.Add(f.a);
     },
     [](WalkFixture& f) { Component::Destroy(f.recorders[0]); },
     {1, 2}},
    {"DisabledComponentDestroyedBesideAnother",
     [](WalkFixture& f) {
         f.Add(f.a);
         f.Add(f.busy)->SetEnabled(false);
     },
     [](WalkFixture& f) { Component::Destroy(f.recorders[2]); },
     {0, 1}},
    {"OneOfTwoChildrenDestroyed",
     [](WalkFixture& f) {
         f.Add(f.Make("x", f.busy));
         f.Add(f.Make("y", f.busy));
     },
     [](WalkFixture& f) { SceneObject::Destroy(&f.recorders[1]->GetObject()); },
     {0, 2}},
    {"ChildDestroyedThenItsParentMoved",
     [](WalkFixture& f) {
         SceneObject* p = f.Make("p", f.busy);
         f.Add(f.Make("x", p));
         f.Add(p);
     },
     [](WalkFixture& f) {
         SceneObject::Destroy(&f.recorders[1]->GetObject());
         f.recorders[2]->GetTransform().SetParent(&f.a->GetTransform());
     },
     {0, 2}},
    {"KeptAcrossSceneChanges",
     [](WalkFixture& f) { f.Add(f.Make("k", f.busy)); },
     [](WalkFixture& f) { f.recorders[1]->GetObject().KeepAcrossSceneChanges(); },
     {0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Changes, UpdateWalkTest, ::testing::ValuesIn(kWalkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& param) {
                             return std::string(param.param.name);
                         });

class UpdateOrderTest : public EngineTest {};

TEST_F(UpdateOrderTest, UpdatesRunInTreeOrderAcrossSubtreesThatWereSkipped) {
    std::vector<std::string> order;
    SceneObject* first = Make("first");
    first->AddComponent<UpdateNoter>("first", order);
    SceneObject* quiet = Make("quiet");
    SceneObject* deep = Make("deep", Make("middle", quiet));
    deep->AddComponent<TaskOwner>();
    SceneObject* last = Make("last");
    last->AddComponent<UpdateNoter>("last", order);
    Frames(2);
    order.clear();

    deep->AddComponent<UpdateNoter>("deep", order);
    quiet->AddComponent<UpdateNoter>("quiet", order);
    Frames(1);
    EXPECT_THAT(order, ElementsAre("first", "quiet", "deep", "last"));
}

}  // namespace
}  // namespace engine
