// Every scene and object template under assets/ reads and checks cleanly: known component types
// and fields, references that resolve, resources that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = MB_SOURCE_ASSETS_DIR;

// Folders of JSON files that are not scenes or object templates.
const std::set<std::string> kOtherJsonFolders = {"Atlases", "Animations", "CSV"};

// Resource paths (no extension) of the JSON files in `assets/`, split into scenes and templates.
struct JsonAssets {
    std::vector<std::string> scenes;
    std::vector<std::string> templates;
};

JsonAssets FindJsonAssets() {
    JsonAssets found;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), kAssets);
        const std::string top = relative.begin()->string();
        if (relative == "settings.json" || kOtherJsonFolders.contains(top)) {
            continue;
        }
        const std::string path = (relative.parent_path() / relative.stem()).generic_string();
        if (top == "Scenes") {
            found.scenes.push_back(relative.stem().string());
        } else {
            found.templates.push_back(path);
        }
    }
    return found;
}

class AssetContentTest : public ::testing::Test {
  protected:
    void TearDown() override { ObjectTemplate::ClearCache(); }
};

TEST_F(AssetContentTest, EverySceneReadsCleanly) {
    const JsonAssets assets = FindJsonAssets();
    ASSERT_FALSE(assets.scenes.empty()) << "no scenes under " << kAssets;
    for (const std::string& scene : assets.scenes) {
        EXPECT_EQ(SceneLoader::Check(scene), "") << "scene " << scene;
    }
}

TEST_F(AssetContentTest, EveryTemplateReadsCleanly) {
    for (const std::string& path : FindJsonAssets().templates) {
        ScopedLogCapture log;
        EXPECT_NE(ObjectTemplate::Load(path), nullptr)
            << "template " << path << ": "
            << (log.Lines().empty() ? std::string("(no message)") : log.Lines().back().text);
    }
}

}  // namespace
}  // namespace engine
