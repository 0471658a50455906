// Controllers that exist once: found, made on demand, duplicates removed; Init's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/BaseController.h"
#include "game/data/Singleton.h"
#include "support/EngineTest.h"

namespace {

using engine::SceneObject;

// Passing itself as the template argument gives this class an instance of its own, separate from
// that of other singletons. All behaviour under test comes from the base.
class Jukebox : public Singleton<Jukebox> {};

class SingletonTest : public engine::test::EngineTest {};

TEST_F(SingletonTest, InstanceIsMadeOnDemandOnAnObjectThatSurvivesSceneChanges) {
    Jukebox* made = Jukebox::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->GetObject().GetScene(), &engine->KeptScene());
    // The name is the readable type name, namespace included, so renaming or moving the class
    // changes this string.
    EXPECT_EQ(made->GetObject().Name(), "(anonymous namespace)::Jukebox");
    EXPECT_EQ(Jukebox::Instance(), made);
}

TEST_F(SingletonTest, InstanceFindsTheOneInTheSceneAndDuplicatesGo) {
    SceneObject* first = Make("Sound");
    auto* original = first->AddComponent<Jukebox>();
    SceneObject* second = Make("Sound (copy)");
    second->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), original);
    EXPECT_EQ(&first->GetScene(), &engine->KeptScene());
    // Checked before the next frame, while the destroyed object can still be read.
    EXPECT_TRUE(second->IsDestroyed());
    Frames(1);
    EXPECT_EQ(Jukebox::Instance(), original);
}

TEST_F(SingletonTest, InstanceIsForgottenWhenItsObjectGoes) {
    Jukebox* made = Jukebox::Instance();
    SceneObject::Destroy(&made->GetObject());
    Frames(1);
    Jukebox* again = Jukebox::Instance();
    ASSERT_NE(again, nullptr);
    // The new address is not compared with the old one, since freed memory may be reused for the
    // new object.
    EXPECT_FALSE(again->GetObject().IsDestroyed());
}

// Records the hooks that the base class's Init calls, in the order it calls them.
class Journaled : public BaseController {
  public:
    std::vector<std::string> calls;
    void InitCache() override { calls.push_back("InitCache"); }
    void InitLocalize() override { calls.push_back("InitLocalize"); }
};

TEST_F(SingletonTest, ControllerInitLooksUpBeforeItFillsTexts) {
    auto* controller = Make("Controller")->AddComponent<Journaled>();
    controller->Init();
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"InitCache", "InitLocalize"}));
}

}  // namespace
