// The fixture every whole-game test starts from: the game boots from its intro scene headless
// on an empty data folder, with an in-memory preferences store, the headless mixer, an injected
// clock and the game's own tables and assets, and the test acts through the input driver on the
// objects the player touches. The battle and screens fixtures add their own steps to it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/app/InputDriver.h"
#include "engine/audio/ScopedMixer.h"
#include "engine/core/Clock.h"
#include "engine/core/FakeClock.h"
#include "engine/platform/ScopedPrefs.h"
#include "engine/platform/TempFolder.h"
#include "engine/resources/Resources.h"
#include "support/EngineTest.h"

namespace game_test {

class GameTest : public engine::test::EngineTest {
  protected:
    GameTest();
    ~GameTest() override;

    /// Boots the intro scene (tables, saves, controllers, popups) as the program does.
    void Boot();
    /// Runs frames until `done` holds; the frames run, or -1 after `limit` frames.
    int RunUntil(const std::function<bool()>& done, int limit = 1200);
    /// Plays what the driver has queued.
    void Play() { driver.Run(); }

    /// The text of the object at `path` (below the scene roots or a canvas), or "<none>".
    [[nodiscard]] static std::string TextAt(const std::string& path);
    /// The sprite name of the image at `path`, or "<none>".
    [[nodiscard]] static std::string SpriteAt(const std::string& path);

    engine::testing::TempFolder folder;
    engine::ScopedPrefs prefs;
    engine::ScopedMixer mixer;
    engine::FakeClock clock{engine::Clock::FromDate(2024, 5, 4, 10, 0)};
    engine::Resources resources{{MB_SOURCE_ASSETS_DIR, MB_BUILD_ASSETS_DIR}};
    engine::InputDriver driver{*engine};
};

}  // namespace game_test
