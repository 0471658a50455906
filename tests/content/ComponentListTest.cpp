// Every component class of the engine and the game is in its layer's registration list: a class
// whose MB_REGISTER_COMPONENT is never called would make every file that names it fail to load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"

namespace {

namespace fs = std::filesystem;

TEST(ComponentListTest, EveryRegisteredClassOfTheSourcesIsListed) {
    const fs::path sources = fs::path(MB_TEST_FIXTURES_DIR).parent_path() / "src";
    const std::regex registration(R"(^MB_REGISTER_COMPONENT\((\w+))");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        if (entry.path().extension() != ".cpp") {
            continue;
        }
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line)) {
            std::smatch match;
            if (std::regex_search(line, match, registration)) {
                found.push_back(match[1].str());
                EXPECT_NE(engine::ComponentRegistry::Instance().Find(match[1].str()), nullptr)
                    << match[1].str() << " (" << entry.path()
                    << ") is not in its layer's registration list";
            }
        }
    }
    EXPECT_FALSE(found.empty()) << "no registrations found under " << sources;
}

}  // namespace
