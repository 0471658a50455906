// A fixture for the screens between battles: the game boots from its intro scene headless on an
// empty data folder with the game's own tables and assets and an injected clock, the enter button
// leads into the world scene, and the test acts through the input driver as a player would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/app/InputDriver.h"
#include "game/GameTest.h"
#include "game/ui/E_POPUP.h"
#include "game/ui/PopupController.h"

namespace screens_test {

class ScreensTest : public game_test::GameTest {
  protected:
    using game_test::GameTest::GameTest;

    /// Boots, lets `beforeEnter` change the new player's saves, taps the enter button and runs
    /// until the world scene has opened and its loading cover is gone.
    void EnterWorld(const std::function<void()>& beforeEnter = {});
    /// Taps the centre of the object at `path` (below the scene roots or the popup canvas) and
    /// plays the tap; false when there is no such object on screen.
    [[nodiscard]] bool Tap(const std::string& path);

    /// Opens a popup of `type` as the game would; nullptr when it cannot open.
    template <class T>
    T* Open(E_POPUP type) {
        T* popup = PopupController::instance->GetPopup<T>(type);
        Frames(1);
        return popup;
    }

    /// True when the object at `path` exists and is active in the hierarchy.
    [[nodiscard]] static bool ActiveAt(const std::string& path);
};

}  // namespace screens_test
