// What the page's script and the browser test may ask the running game: the open scene, where
// an object is on the page, its text and whether it is shown, and the battle bot to play the
// battle on screen. Positions come back in the page's CSS pixels, where touches land.
#include <emscripten/emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>

#include <malloc.h>

#include <memory>
#include <string>

#include "engine/app/InputDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Letterbox.h"
#include "engine/ui/Text.h"
#include "game/battle/bot/BattleBot.h"

namespace {

std::string& Answer() {
    static std::string answer;
    return answer;
}

const char* Say(std::string text) {
    Answer() = std::move(text);
    return Answer().c_str();
}

struct Autoplay {
    std::unique_ptr<BattleBot> bot;
    engine::Connection hook;
    bool finished = false;
};

Autoplay& Bot() {
    static Autoplay autoplay;
    return autoplay;
}

}  // namespace

/// The open scene's name ("" before the game started).
extern "C" EMSCRIPTEN_KEEPALIVE const char* mb_web_scene() {
    if (!engine::Engine::HasCurrent()) {
        return Say("");
    }
    return Say(engine::Engine::Current().ActiveScene().Name());
}

/// "x,y": the centre of the object at `path` in CSS pixels from the canvas's top-left corner,
/// or "" when it is not there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mb_web_locate(const char* path) {
    const auto point = engine::InputDriver::ScreenCentreOf(path);
    int width = 0;
    int height = 0;
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (!point || width <= 0 || height <= 0) {
        return Say("");
    }
    const engine::Viewport viewport = engine::Letterbox::Fit(width, height);
    const double x = (viewport.x + point->x) * cssWidth / width;
    const double y = (height - (viewport.y + point->y)) * cssHeight / height;
    return Say(std::to_string(x) + "," + std::to_string(y));
}

/// The text of the object at `path` ("" without a text).
extern "C" EMSCRIPTEN_KEEPALIVE const char* mb_web_text(const char* path) {
    engine::SceneObject* object = engine::InputDriver::FindByPath(path);
    const engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    return Say(text != nullptr ? text->GetText() : "");
}

/// 1 when the object at `path` is there and shown.
extern "C" EMSCRIPTEN_KEEPALIVE int mb_web_active(const char* path) {
    const engine::SceneObject* object = engine::InputDriver::FindByPath(path);
    return object != nullptr && object->ActiveInHierarchy() ? 1 : 0;
}

/// Lets the battle bot play the battle on screen with the player's controls, a step before
/// every frame, until the battle has its result. 0 when there is no game running.
extern "C" EMSCRIPTEN_KEEPALIVE int mb_web_autoplay() {
    if (!engine::Engine::HasCurrent() || Bot().bot != nullptr) {
        return 0;
    }
    engine::Engine& engine = engine::Engine::Current();
    Bot().bot = std::make_unique<BattleBot>(engine);
    Bot().finished = false;
    if (!Bot().hook.Connected()) {
        // Stays for the run; it does nothing while no bot plays.
        Bot().hook = engine.Hooks(engine::FramePhase::Physics).Connect(engine, [] {
            Autoplay& autoplay = Bot();
            if (autoplay.bot == nullptr) {
                return;
            }
            if (autoplay.bot->Finished()) {
                autoplay.finished = true;
                autoplay.bot.reset();
                return;
            }
            autoplay.bot->Step();
        });
    }
    return 1;
}

/// 1 once the bot's battle has its result.
extern "C" EMSCRIPTEN_KEEPALIVE int mb_web_autoplay_finished() {
    return Bot().finished ? 1 : 0;
}

/// "heap,used": the bytes of the program's memory (it only grows) and the bytes malloc holds in
/// use now.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mb_web_memory() {
    const struct mallinfo info = mallinfo();
    return Say(std::to_string(emscripten_get_heap_size()) + "," + std::to_string(info.uordblks));
}
