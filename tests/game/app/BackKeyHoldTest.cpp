// A service screen keeps the back key while it is shown, and lets go of the input when it goes.
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "game/app/ServiceScreens.h"
#include "support/EngineTest.h"

namespace {

bool g_shown = true;
int g_taken = 0;

bool Shown() {
    return g_shown;
}
void Taken() {
    ++g_taken;
}

class BackKeyHoldTest : public engine::test::EngineTest {
  protected:
    BackKeyHoldTest() {
        g_shown = true;
        g_taken = 0;
    }
    /// Presses back for one frame; true when the game after the screen still saw the key.
    bool GameSeesBack() {
        Input().Post({engine::InputEventKind::BackKey, {}, {}});
        Frames(1);
        return Input().BackKeyPressedThisFrame();
    }
    engine::Input& Input() { return engine::Input::Of(*engine); }
};

TEST_F(BackKeyHoldTest, TheScreenTakesTheKeyOnlyWhileShown) {
    auto* screen = Make("Screen")->AddComponent<engine::test::TaskOwner>();
    ServiceScreens::TakeBackKeyWhile(*screen, &Shown, &Taken);
    EXPECT_FALSE(GameSeesBack());
    EXPECT_EQ(g_taken, 1);
    g_shown = false;
    EXPECT_TRUE(GameSeesBack());
    EXPECT_EQ(g_taken, 1);
}

TEST_F(BackKeyHoldTest, TheScreensListenerEndsWithTheScreen) {
    const std::size_t before = Input().Events().ConnectionCount();
    engine::SceneObject* object = Make("Screen");
    ServiceScreens::TakeBackKeyWhile(*object->AddComponent<engine::test::TaskOwner>(), &Shown,
                                     &Taken);
    EXPECT_EQ(Input().Events().ConnectionCount(), before + 1);
    engine::SceneObject::Destroy(object);
    Frames(1);
    EXPECT_EQ(Input().Events().ConnectionCount(), before);
    EXPECT_TRUE(GameSeesBack());
    EXPECT_EQ(g_taken, 0);
}

}  // namespace
