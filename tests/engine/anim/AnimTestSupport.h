// Shared pieces of the animation tests: a fresh engine whose resource loader reads the clip
// fixtures, and a colour-bearing component standing in for UI images.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/anim/ColorTarget.h"
#include "engine/resources/Resources.h"
#include "support/EngineTest.h"

namespace engine::test {

inline const std::filesystem::path kAnimFixtures =
    std::filesystem::path(MB_TEST_FIXTURES_DIR) / "engine/anim/fixtures";

/// Shows a colour, like an image; counts how often it was set.
class Tint : public Component, public ColorTarget {
  public:
    [[nodiscard]] Color GetColor() const override { return color; }
    void SetColor(Color c) override {
        color = c;
        ++sets;
    }

    Color color = Color::White();
    int sets = 0;
};

class AnimTest : public EngineTest {
  protected:
    Resources& resources = Give<Resources>(std::vector<std::filesystem::path>{kAnimFixtures});
};

}  // namespace engine::test
