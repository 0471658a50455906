// The small, complete set of game tables under tests/game/data/fixtures as the shared resource
// loader's content, with a scratch root in front of it where a test replaces single tables.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/resources/Resources.h"
#include "engine/resources/TempAssetRoot.h"

namespace game::test {

inline const std::filesystem::path kDataFixtures =
    std::filesystem::path(MB_TEST_FIXTURES_DIR) / "game/data/fixtures";

class FixtureTables {
  public:
    FixtureTables() { engine::Resources::SetInstance(&_resources); }
    ~FixtureTables() { engine::Resources::SetInstance(nullptr); }
    FixtureTables(const FixtureTables&) = delete;
    FixtureTables& operator=(const FixtureTables&) = delete;

    /// Replaces the table "CSV/<table>" with `text` for this test.
    void Override(std::string_view table, std::string_view text) {
        _scratch.Write("CSV/" + std::string(table) + ".csv", text);
        _resources.ClearCache();
    }
    /// The scratch root, searched before the fixtures.
    [[nodiscard]] const std::filesystem::path& ScratchRoot() const { return _scratch.Path(); }

  private:
    engine::testing::TempAssetRoot _scratch;
    engine::Resources _resources{{_scratch.Path(), kDataFixtures}};
};

}  // namespace game::test
