// The screens fixture: booting, entering the world, and looking at what the player sees.
#include "ScreensTest.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/SceneController.h"

namespace screens_test {

ScreensTest::ScreensTest() {
    EXPECT_TRUE(engine::DataFolder::Use(folder.Path()));
    engine::Resources::SetInstance(&resources);
    engine::ObjectTemplate::ClearCache();
}

ScreensTest::~ScreensTest() {
    engine.reset();  // sound players stop while this mixer is still installed
    engine::ObjectTemplate::ClearCache();
    engine::Resources::SetInstance(nullptr);
}

void ScreensTest::Boot() {
    ASSERT_NE(engine::SceneLoader::LoadNow("IntroScene"), nullptr);
}

void ScreensTest::EnterWorld(const std::function<void()>& beforeEnter) {
    Boot();
    if (beforeEnter) {
        beforeEnter();
    }
    ASSERT_TRUE(driver.TapOn("UICanvas/EnterButton"));
    ASSERT_GE(RunUntil([this] { return SceneOpen("WorldScene"); }), 0)
        << "the world scene did not open";
    ASSERT_GE(RunUntil([] {
                  SceneController* scenes = SceneController::Instance();
                  return scenes != nullptr && !scenes->progressLoading->ActiveSelf();
              }),
              0)
        << "the world's loading cover stayed";
}

int ScreensTest::RunUntil(const std::function<bool()>& done, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        if (done()) {
            return frame;
        }
        Frames(1);
    }
    return done() ? limit : -1;
}

bool ScreensTest::Tap(const std::string& path) {
    if (!driver.TapOn(path)) {
        return false;
    }
    Play();
    return true;
}

bool ScreensTest::SceneOpen(const std::string& name) const {
    return engine->ActiveScene().Name() == name;
}

std::string ScreensTest::TextAt(const std::string& path) {
    engine::SceneObject* object = engine::InputDriver::FindByPath(path);
    auto* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<none>";
}

std::string ScreensTest::SpriteAt(const std::string& path) {
    engine::SceneObject* object = engine::InputDriver::FindByPath(path);
    auto* image = object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
    return image != nullptr && image->GetSprite() != nullptr ? image->GetSprite()->Name()
                                                             : "<none>";
}

bool ScreensTest::ActiveAt(const std::string& path) {
    engine::SceneObject* object = engine::InputDriver::FindByPath(path);
    return object != nullptr && object->ActiveInHierarchy();
}

}  // namespace screens_test
