// The screens fixture: booting, entering the world, and looking at what the player sees.
#include "ScreensTest.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/SceneController.h"

namespace screens_test {

// Drives a booted game into the world scene and supplies the path-based tap and visibility checks
// that the tests build on. The callback runs between the boot and the tap on the enter button, so
// saves it changes are in place before the world scene opens.
void ScreensTest::EnterWorld(const std::function<void()>& beforeEnter) {
    Boot();
    if (beforeEnter) {
        beforeEnter();
    }
    ASSERT_TRUE(driver.TapOn("UICanvas/EnterButton"));
    ASSERT_GE(RunUntil([this] { return SceneOpen("WorldScene"); }), 0)
        << "the world scene did not open";
    // The scene being open is not enough, since the loading cover may still lie over it; a missing
    // controller counts as not ready yet.
    ASSERT_GE(RunUntil([] {
                  SceneController* scenes = SceneController::Instance();
                  return scenes != nullptr && !scenes->progressLoading->ActiveSelf();
              }),
              0)
        << "the world's loading cover stayed";
}

bool ScreensTest::Tap(const std::string& path) {
    if (!driver.TapOn(path)) {
        return false;
    }
    // A true result says that the tap was played, not that anything reacted to it.
    Play();
    return true;
}

bool ScreensTest::ActiveAt(const std::string& path) {
    engine::SceneObject* object = engine::InputDriver::FindByPath(path);
    return object != nullptr && object->ActiveInHierarchy();
}

}  // namespace screens_test
