// The fixture every whole-game test starts from: the game boots from its intro scene headless
// on an empty data folder, with an in-memory preferences store, the headless mixer, an injected
// clock and the game's own tables and assets, and the test acts through the input driver on the
// objects the player touches. The fixture holds the store, the mixer and the resources, as the
// program does, and lends them to its engine: each test has fresh ones, nothing is installed
// for the process, and a restart keeps the preferences as the program's file would. The battle,
// screens, app and popup fixtures add their own steps to it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/InputDriver.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/core/Clock.h"
#include "engine/core/FakeClock.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempFolder.h"
#include "engine/resources/Resources.h"
#include "support/EngineTest.h"

namespace game_test {

class GameTest : public engine::test::EngineTest {
  protected:
    /// The game's own assets only.
    GameTest();
    /// `rootsFirst` searched before the game's own assets (fixture templates, test sounds).
    explicit GameTest(std::vector<std::filesystem::path> rootsFirst);
    ~GameTest() override;

    /// Boots the intro scene (tables, saves, controllers, popups) as the program does.
    void Boot();
    /// Runs frames until `done` holds; the frames run, or -1 after `limit` frames.
    int RunUntil(const std::function<bool()>& done, int limit = 1200);
    /// Plays what the driver has queued.
    void Play() { driver.Run(); }
    /// The app closes and starts again: a fresh engine with fresh services of its own, the
    /// fixture's store, mixer and resources lent to it again, the data folder as it was. The
    /// caller boots it and drives it with an input driver made for it.
    void Restart();
    /// True when the active scene is `name`.
    [[nodiscard]] bool SceneOpen(const std::string& name) const;

    /// The text of the object at `path` (below the scene roots or a canvas), or "<none>".
    [[nodiscard]] static std::string TextAt(const std::string& path);
    /// The sprite name of the image at `path`, or "<none>".
    [[nodiscard]] static std::string SpriteAt(const std::string& path);

    engine::testing::TempFolder folder;
    engine::PrefsStore prefs;
    engine::HeadlessMixer mixer;
    engine::FakeClock clock{engine::Clock::FromDate(2024, 5, 4, 10, 0)};
    engine::Resources resources;
    engine::InputDriver driver{*engine};

  private:
    void LendServices();
};

}  // namespace game_test
