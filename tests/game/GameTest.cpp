// The whole-game fixture: the services it lends its engine, booting, restarting and reading the
// screen.
#include "GameTest.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game_test {

namespace {

// Sets up what a whole-game test runs on. The constructor points the data folder at a temporary
// one and lends the fixture's store, mixer and resources to the engine; a restart repeats only the
// lending, so saved state outlives the engine. Because those services are borrowed, the engine has
// to end before them. Roots given by a test stay ahead of the two asset directories appended here.
std::vector<std::filesystem::path> WithGameAssets(std::vector<std::filesystem::path> roots) {
    roots.emplace_back(MB_SOURCE_ASSETS_DIR);
    roots.emplace_back(MB_BUILD_ASSETS_DIR);
    return roots;
}

}  // namespace

GameTest::GameTest() : GameTest(std::vector<std::filesystem::path>{}) {}

GameTest::GameTest(std::vector<std::filesystem::path> rootsFirst)
    : resources(WithGameAssets(std::move(rootsFirst))) {
    EXPECT_TRUE(engine::DataFolder::Use(folder.Path()));
    LendServices();
}

GameTest::~GameTest() {
    engine.reset();  // the game ends while what it was lent is still there
}

void GameTest::LendServices() {
    engine::ServiceSet& services = engine->Services();
    services.Lend<engine::PrefsStore>(prefs);
    services.Lend<engine::Mixer>(mixer);
    services.Lend<engine::Resources>(resources);
}

void GameTest::Restart() {
    // Assigning the new engine directly would construct it while the old one still existed; the
    // reset keeps the two from overlapping.
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    LendServices();
}

bool GameTest::SceneOpen(const std::string& name) const {
    return engine->ActiveScene().Name() == name;
}

void GameTest::Boot() {
    ASSERT_NE(engine::SceneLoader::LoadNow("IntroScene"), nullptr);
}

int GameTest::RunUntil(const std::function<bool()>& done, int limit) {
    // The condition is tested before each frame, so one that already holds gives 0 and runs
    // nothing. With a limit of 3, the test after the third frame decides between 3 and -1.
    for (int frame = 0; frame < limit; ++frame) {
        if (done()) {
            return frame;
        }
        Frames(1);
    }
    return done() ? limit : -1;
}

std::string GameTest::TextAt(const std::string& path) {
    engine::SceneObject* object = engine::InputDriver::FindByPath(path);
    auto* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<none>";
}

std::string GameTest::SpriteAt(const std::string& path) {
    engine::SceneObject* object = engine::InputDriver::FindByPath(path);
    auto* image = object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
    return image != nullptr && image->GetSprite() != nullptr ? image->GetSprite()->Name()
                                                             : "<none>";
}

}  // namespace game_test
