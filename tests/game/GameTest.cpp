// The whole-game fixture: the services it installs for one test, booting, and reading the screen.
#include "GameTest.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game_test {

GameTest::GameTest() {
    EXPECT_TRUE(engine::DataFolder::Use(folder.Path()));
    engine::Resources::SetInstance(&resources);
    engine::ObjectTemplate::ClearCache();
}

GameTest::~GameTest() {
    engine.reset();  // sound players stop while this mixer is still installed
    engine::ObjectTemplate::ClearCache();
    engine::Resources::SetInstance(nullptr);
}

void GameTest::Boot() {
    ASSERT_NE(engine::SceneLoader::LoadNow("IntroScene"), nullptr);
}

int GameTest::RunUntil(const std::function<bool()>& done, int limit) {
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
