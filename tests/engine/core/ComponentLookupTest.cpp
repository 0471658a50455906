// Component lookups by class: derived classes answer for their bases, never the other way
// round, and interfaces beside Component come back as the right object, whichever class was
// asked about first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace engine {
namespace {

using test::EngineTest;

class Shape : public Component {};
class Round : public Shape {};
class Plain : public Component {};

// An interface some components implement, laid out first so that its part of the object does
// not start where the Component part does.
class Labelled {
  public:
    virtual ~Labelled() = default;
    [[nodiscard]] virtual std::string Label() const = 0;
};

class Tagged : public Labelled, public Component {
  public:
    explicit Tagged(std::string label) : _label(std::move(label)) {}
    [[nodiscard]] std::string Label() const override { return _label; }

  private:
    std::string _label;
};

enum class Kind { Shape, Round, Plain, Tagged };

std::unique_ptr<Component> MakeOf(Kind kind) {
    switch (kind) {
        case Kind::Shape:
            return std::make_unique<Shape>();
        case Kind::Round:
            return std::make_unique<Round>();
        case Kind::Plain:
            return std::make_unique<Plain>();
        case Kind::Tagged:
            return std::make_unique<Tagged>("tagged");
    }
    return nullptr;
}

// Each case builds one object per entry of `objects` (components in order), then asks every
// object in turn; `found[i]` is the index of the component the lookup must return on object i
// (-1: none). Asking on several objects in one case checks that an answer remembered for one
// class is not used for another.
struct LookupCase {
    const char* name;
    std::vector<std::vector<Kind>> objects;
    std::function<Component*(SceneObject&)> lookup;
    std::vector<int> found;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

Component* AsComponent(Labelled* labelled) {
    return dynamic_cast<Component*>(labelled);
}

class ComponentLookupTest : public EngineTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ComponentLookupTest, FindsTheFirstComponentOfTheClass) {
    const LookupCase& c = GetParam();
    ASSERT_EQ(c.objects.size(), c.found.size());
    std::vector<SceneObject*> objects;
    for (const std::vector<Kind>& kinds : c.objects) {
        SceneObject* object = Make("o" + std::to_string(objects.size()));
        for (Kind kind : kinds) {
            object->AddComponentInstance(MakeOf(kind));
        }
        objects.push_back(object);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        Component* expected =
            c.found[i] < 0 ? nullptr
                           : objects[i]->Components()[static_cast<std::size_t>(c.found[i])].get();
        EXPECT_EQ(c.lookup(*objects[i]), expected) << "object " << i;
    }
}

const LookupCase kLookupCases[] = {
    {"BaseFindsDerived",
     {{Kind::Plain, Kind::Round}, {Kind::Shape}},
     [](SceneObject& o) { return o.GetComponent<Shape>(); },
     {1, 0}},
    {"DerivedSkipsItsBase",
     {{Kind::Shape}, {Kind::Shape, Kind::Round}, {Kind::Plain}},
     [](SceneObject& o) { return o.GetComponent<Round>(); },
     {-1, 1, -1}},
    {"UnrelatedClassIsNotFound",
     {{Kind::Shape, Kind::Round}, {Kind::Plain}},
     [](SceneObject& o) { return o.GetComponent<Plain>(); },
     {-1, 0}},
    {"EveryComponentIsAComponent",
     {{Kind::Tagged, Kind::Plain}},
     [](SceneObject& o) { return o.GetComponent<Component>(); },
     {0}},
    {"InterfaceBesideComponent",
     {{Kind::Plain, Kind::Tagged}, {Kind::Round}},
     [](SceneObject& o) { return AsComponent(o.GetComponent<Labelled>()); },
     {1, -1}},
    {"ClassWithTheInterface",
     {{Kind::Shape, Kind::Tagged}},
     [](SceneObject& o) { return o.GetComponent<Tagged>(); },
     {1}},
};

INSTANTIATE_TEST_SUITE_P(Classes, ComponentLookupTest, ::testing::ValuesIn(kLookupCases),
                         [](const ::testing::TestParamInfo<LookupCase>& param) {
                             return std::string(param.param.name);
                         });

class ComponentCastTest : public EngineTest {};

TEST_F(ComponentCastTest, InterfacePointerReachesTheComponentsOwnData) {
    SceneObject* object = Make("o");
    object->AddComponent<Plain>();
    object->AddComponent<Tagged>("first");
    object->AddComponent<Tagged>("second");
    const std::vector<Labelled*> labelled = object->GetComponents<Labelled>();
    ASSERT_EQ(labelled.size(), 2U);
    EXPECT_EQ(labelled[0]->Label(), "first");
    EXPECT_EQ(labelled[1]->Label(), "second");
}

TEST_F(ComponentCastTest, ComponentNotOnAnObjectIsStillAnsweredByItsClass) {
    Round loose;
    Tagged tagged("loose");
    EXPECT_EQ(ComponentCast<Shape>(&loose), &loose);
    EXPECT_EQ(ComponentCast<Plain>(&loose), nullptr);
    ASSERT_NE(ComponentCast<Labelled>(&tagged), nullptr);
    EXPECT_EQ(ComponentCast<Labelled>(&tagged)->Label(), "loose");
    EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(ComponentCastTest, DestroyedComponentIsNotFound) {
    SceneObject* object = Make("o");
    auto* first = object->AddComponent<Round>();
    auto* second = object->AddComponent<Round>();
    Component::Destroy(first);
    EXPECT_EQ(object->GetComponent<Shape>(), second);
}

}  // namespace
}  // namespace engine
