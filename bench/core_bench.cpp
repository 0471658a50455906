// Costs of the engine core: resuming frame tasks, a frame of a large tree, building a template.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ObjectTemplate.h"

namespace {

using namespace engine;

class Waiter : public Component {
  public:
    FrameTask Loop() {
        for (;;) {
            ++resumes;
            co_await NextFrame();
        }
    }
    long resumes = 0;
};

class Spinner : public Component {
  protected:
    void Update() override {
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Vec3(0.001f, 0, 0));
    }
};

void BM_Resume10000WaitingTasks(benchmark::State& state) {
    Engine engine;
    auto* owner = SceneObject::Create("owner")->AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) {
        owner->StartTask("Loop", owner->Loop());
    }
    for (auto _ : state) {
        engine.Tasks().Tick();
        engine.GetTime().BeginFrame(1.0 / 60.0);
    }
    benchmark::DoNotOptimize(owner->resumes);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10000WaitingTasks)->Unit(benchmark::kMicrosecond);

// A tree 4 levels deep: 20 roots x 10 children x 10 grandchildren = 2,000 objects; the roots
// spin, the others hold a `Below`.
template <typename Below>
void PlantTree() {
    for (int r = 0; r < 20; ++r) {
        SceneObject* root = SceneObject::Create("root" + std::to_string(r));
        root->AddComponent<Spinner>();
        for (int c = 0; c < 9; ++c) {
            SceneObject* child = SceneObject::Create("c", &root->GetTransform());
            child->AddComponent<Below>();
            for (int g = 0; g < 10; ++g) {
                SceneObject::Create("g", &child->GetTransform())->AddComponent<Below>();
            }
        }
    }
}

void BM_FrameOf2000Objects(benchmark::State& state) {
    Engine engine;
    PlantTree<Spinner>();  // 2,000 updating objects
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60.0);
    }
}
BENCHMARK(BM_FrameOf2000Objects)->Unit(benchmark::kMicrosecond);

// The same tree where only the 20 roots update and the other 1,980 objects hold a component
// without an Update: the frame's walk skips the quiet subtrees.
class Still : public Component {};

void BM_FrameOf2000ObjectsOf20Updating(benchmark::State& state) {
    Engine engine;
    PlantTree<Still>();
    engine.RunFrames(2);  // the quiet components drop out after their first frame
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60.0);
    }
}
BENCHMARK(BM_FrameOf2000ObjectsOf20Updating)->Unit(benchmark::kMicrosecond);

class Part : public Component {
  public:
    float speed = 0;
    SceneObject* link = nullptr;
};
MB_REGISTER_COMPONENT(Part, [](ComponentFields<Part>& f) {
    f.Add("speed", &Part::speed).Add("link", &Part::link);
});

std::string FiftyObjectTemplate() {
    // A root, 7 children with 6 grandchildren each: 1 + 7 + 42 = 50 objects, each with a component.
    std::string text =
        R"({"name": "Popup", "components": [{"type": "Part", "speed": 1}], "children": [)";
    for (int c = 0; c < 7; ++c) {
        text += std::string(c ? "," : "") + R"({"name": "c)" + std::to_string(c) +
                R"(", "components": [{"type": "Part", "link": {"ref": "c0/g0"}}], "children": [)";
        for (int g = 0; g < 6; ++g) {
            text += std::string(g ? "," : "") + R"({"name": "g)" + std::to_string(g) +
                    R"(", "position": [1, 2, 0], "components": [{"type": "Part", "speed": 2}]})";
        }
        text += "]}";
    }
    return text + "]}";
}

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    RegisterPartComponent();
    Engine engine;
    auto popup = ObjectTemplate::Parse(FiftyObjectTemplate(), "bench");
    SceneObject* parent = SceneObject::Create("parent");
    for (auto _ : state) {
        SceneObject* made = popup->Instantiate(&parent->GetTransform());
        state.PauseTiming();
        SceneObject::Destroy(made);
        engine.FlushDestroyQueue();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
