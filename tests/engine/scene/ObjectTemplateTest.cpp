// Object templates: building instances, setting fields before Awake, and file errors.
#include "engine/scene/ObjectTemplate.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"

namespace engine {
namespace {

// A component with one field of every kind that files set.
class Probe : public Component {
  public:
    // Files give the mode as a number, so "mode": 1 means On and the values must not shift.
    enum class Mode { Off = 0, On = 1 };

    bool flag = false;
    int count = 0;
    // Wider than int so that 9000000000 fits; a 32-bit int ends at 2147483647.
    std::int64_t big = 0;
    float speed = 0;
    std::string label;
    Vec3 offset;
    Color tint;
    Mode mode = Mode::Off;
    // This field and the next two are set by {"ref": path} entries. The type of the pointer
    // decides what is stored: the object found, its transform, or its component of that type.
    SceneObject* target = nullptr;
    Transform* anchor = nullptr;
    Probe* partner = nullptr;
    std::vector<SceneObject*> cells;
    std::vector<int> numbers;

    // What the fields held when Awake ran.
    int countAtAwake = -1;
    SceneObject* targetAtAwake = nullptr;

  protected:
    // Copies the values so that a test can see afterwards what was set by this time. countAtAwake
    // starts at -1, which no template here uses for count, so -1 means that Awake has not run.
    void Awake() override {
        countAtAwake = count;
        targetAtAwake = target;
    }
};

// Ties each key that a file may use to the member it sets, and the member's type decides which
// JSON values are accepted. A key that is not listed makes the file faulty, as the UnknownField
// case shows.
MB_REGISTER_COMPONENT(Probe, [](ComponentFields<Probe>& f) {
    f.Add("flag", &Probe::flag)
        .Add("count", &Probe::count)
        .Add("big", &Probe::big)
        .Add("speed", &Probe::speed)
        .Add("label", &Probe::label)
        .Add("offset", &Probe::offset)
        .Add("tint", &Probe::tint)
        .Add("mode", &Probe::mode)
        .Add("target", &Probe::target)
        .Add("anchor", &Probe::anchor)
        .Add("partner", &Probe::partner)
        .Add("cells", &Probe::cells)
        .Add("numbers", &Probe::numbers);
});

// Sets every field that Probe registers. Seen from the root, which holds the component, "." is
// TankHolder itself and "Body/Turret" a grandchild. The references stand before the children in
// the text, so they can be resolved only once the whole tree is known. Turret is inactive, which
// must not keep it from being found.
constexpr const char* kTankHolder = R"({
  "name": "TankHolder", "tag": "Holder", "position": [1, 2, 0], "scale": [2, 2, 1],
  "components": [{"type": "Probe", "flag": true, "count": 7, "big": 9000000000, "speed": 2.5,
                  "label": "holder", "offset": [0.5, -1], "tint": "#FF000080", "mode": 1,
                  "target": {"ref": "Body/Turret"}, "anchor": {"ref": "."},
                  "partner": {"ref": "Body"}, "cells": [{"ref": "Body"}, {"ref": "Shadow"}],
                  "numbers": [1, 2, 3]}],
  "children": [
    {"name": "Body", "components": [{"type": "Probe"}],
     "children": [{"name": "Turret", "active": false}]},
    {"name": "Shadow"}
  ]
})";

class ObjectTemplateTest : public test::EngineTest {
  protected:
    // Comes before any Parse, since a file that names an unregistered type is refused.
    ObjectTemplateTest() { RegisterProbeComponent(); }
};

TEST_F(ObjectTemplateTest, InstanceHasTheFileValuesBeforeAwake) {
    auto holder = ObjectTemplate::Parse(kTankHolder, "TankHolder.json");
    SceneObject* parent = Make("Grid");
    // Moves the parent off the origin so that local and world positions differ: local x stays 1,
    // while world x is 10 + 1 = 11.
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject* made = holder->Instantiate(&parent->GetTransform());

    EXPECT_EQ(made->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(made->Tag(), "Holder");
    EXPECT_EQ(made->GetTransform().LocalPosition(), Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(made->GetTransform().Position().x, 11);
    auto* probe = made->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, 7);
    EXPECT_EQ(probe->big, 9000000000);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "holder");
    // The file gives only two numbers, and z stays 0.
    EXPECT_EQ(probe->offset, Vec3(0.5f, -1, 0));
    EXPECT_FLOAT_EQ(probe->tint.r, 1);
    // The last two digits of #FF000080 are the alpha: hexadecimal 80 is 128, or about 0.502 of
    // 255.
    EXPECT_NEAR(probe->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(probe->mode, Probe::Mode::On);
    Transform* turret = made->GetTransform().Find("Body/Turret");
    ASSERT_NE(turret, nullptr);
    EXPECT_FALSE(turret->GetObject().ActiveSelf());
    EXPECT_EQ(probe->target, &turret->GetObject());
    EXPECT_EQ(probe->anchor, &made->GetTransform());
    // Both the holder and Body carry a Probe, so this shows that the reference reaches the one on
    // the named object.
    EXPECT_EQ(probe->partner, made->GetTransform().Find("Body")->GetObject().GetComponent<Probe>());
    ASSERT_EQ(probe->cells.size(), 2u);
    EXPECT_EQ(probe->cells[1]->Name(), "Shadow");
    EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
    // Had Awake run before the fields were set, these copies would hold the defaults, 0 and null.
    EXPECT_EQ(probe->countAtAwake, 7);
    EXPECT_EQ(probe->targetAtAwake, &turret->GetObject());
}

TEST_F(ObjectTemplateTest, EachInstanceIsItsOwn) {
    auto holder = ObjectTemplate::Parse(kTankHolder, "TankHolder.json");
    SceneObject* a = holder->Instantiate();
    SceneObject* b = holder->Instantiate();
    EXPECT_NE(a, b);
    // target is Turret, its parent is Body, and Body's parent must be b's own root. References
    // resolved once for the whole template would lead into another instance.
    EXPECT_EQ(b->GetComponent<Probe>()->target->GetTransform().Parent()->Parent(),
              &b->GetTransform());
}

TEST_F(ObjectTemplateTest, InactiveRootWakesOnFirstActivation) {
    auto hidden = ObjectTemplate::Parse(
        R"({"name": "Popup", "active": false, "components": [{"type": "Probe", "count": 3}]})",
        "Popup.json");
    SceneObject* popup = hidden->Instantiate();
    auto* probe = popup->GetComponent<Probe>();
    // The component exists and has its fields, but under an inactive root its Awake waits for the
    // first activation.
    EXPECT_EQ(probe->countAtAwake, -1);
    popup->SetActive(true);
    EXPECT_EQ(probe->countAtAwake, 3);
}

// The message is the full text of the error, compared for equality, so a change of wording in the
// parser has to be made here too.
struct BadFile {
    const char* name;
    const char* text;
    const char* message;
};

void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

// WithParamInterface adds GetParam to a fixture that already derives from Test; TestWithParam
// would bring in a second Test base.
class ObjectTemplateErrorTest : public ObjectTemplateTest,
                                public ::testing::WithParamInterface<BadFile> {};

TEST_P(ObjectTemplateErrorTest, NamesTheFileAndTheObject) {
    const BadFile& bad = GetParam();
    // A try block instead of EXPECT_THROW, because the text of the exception is compared as well.
    // FAIL is reached only if Parse returns.
    try {
        (void)ObjectTemplate::Parse(bad.text, "Bad.json");
        FAIL() << "loaded a faulty file";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), bad.message);
    }
}

// Messages run from the file to the object's path from the root, then the field and the cause.
// Items count from 0, so the true in [1, true] is item 1. 3000000000 is a whole number but too
// large for int, hence the different ending. An object without a name appears as '?', and text
// that is not JSON has no object to name.
INSTANTIATE_TEST_SUITE_P(
    Files, ObjectTemplateErrorTest,
    ::testing::Values(
        BadFile{"UnknownType",
                R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})",
                "Bad.json: object 'A/B': unknown component type 'Nope'"},
        BadFile{"UnknownField", R"({"name": "A", "components": [{"type": "Probe", "spede": 1}]})",
                "Bad.json: object 'A': component 'Probe' has no field 'spede'"},
        BadFile{"WrongKind", R"({"name": "A", "components": [{"type": "Probe", "count": "7"}]})",
                "Bad.json: object 'A': field 'Probe.count': expected an integer"},
        BadFile{"FloatForInt", R"({"name": "A", "components": [{"type": "Probe", "count": 1.5}]})",
                "Bad.json: object 'A': field 'Probe.count': expected an integer"},
        BadFile{"IntOutOfRange",
                R"({"name": "A", "components": [{"type": "Probe", "count": 3000000000}]})",
                "Bad.json: object 'A': field 'Probe.count': expected an integer in range"},
        BadFile{
            "DanglingRef",
            R"({"name": "A", "components": [{"type": "Probe", "target": {"ref": "Gone"}}]})",
            "Bad.json: object 'A': field 'Probe.target': no object at path 'Gone' in this file"},
        BadFile{"BadItem",
                R"({"name": "A", "components": [{"type": "Probe", "numbers": [1, true]}]})",
                "Bad.json: object 'A': field 'Probe.numbers': item 1: expected an integer"},
        BadFile{"UnknownKey", R"({"name": "A", "children": [{"name": "B", "colour": 1}]})",
                "Bad.json: object 'A/B': unknown key \"colour\""},
        BadFile{"NoName", R"({"name": "A", "children": [{"active": true}]})",
                "Bad.json: object 'A/?': \"name\" is missing or not a text"},
        BadFile{"BadPosition", R"({"name": "A", "position": [1]})",
                "Bad.json: object 'A': \"position\": expected an array of 3 numbers"},
        BadFile{"NotJson", R"({"name": )", "Bad.json: not valid JSON"}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

TEST_F(ObjectTemplateTest, MissingComponentOfAReferenceIsReportedAtInstantiation) {
    // The path B exists, so Parse accepts the file, unlike the DanglingRef case. That B has no
    // Probe comes out only when the instance is built, which still succeeds with partner left null
    // and a line in the log.
    auto file = ObjectTemplate::Parse(
        R"({"name": "A", "components": [{"type": "Probe", "partner": {"ref": "B"}}],
            "children": [{"name": "B"}]})",
        "Partner.json");
    ScopedLogCapture log;
    SceneObject* made = file->Instantiate();
    EXPECT_EQ(made->GetComponent<Probe>()->partner, nullptr);
    EXPECT_TRUE(log.Contains("Partner.json: object 'A': the object 'B' has no component"))
        << log.Text();
}

}  // namespace
}  // namespace engine
