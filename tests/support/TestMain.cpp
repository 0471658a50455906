// The test program's main: the component types are registered before any test runs.
#include <gtest/gtest.h>

#include "game/app/GameComponents.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    RegisterGameComponents();
    return RUN_ALL_TESTS();
}
