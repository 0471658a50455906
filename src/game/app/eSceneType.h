// Scene kinds numbered as the scene list of the build once was; nothing reads them. Scene
// changes use ConstValue::SCENENAME, which numbers the scenes differently.
#pragma once

#include <cstdint>

enum class eSceneType : std::int32_t {
    IntroScene = 0,
    MainScene = 1,
    WorldScene = 2,
    NONE = 3,
};
