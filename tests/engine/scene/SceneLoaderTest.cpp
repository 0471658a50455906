// Scene files: loading in the background with held-back activation, scene changes, and what
// loading a template loads with it.
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TempAssetRoot.h"
#include "engine/scene/ObjectTemplate.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// Runs SceneLoader and ObjectTemplate on the fixture folder and on files written at run time, and
// reads the outcome from SceneProbe, whose fields take a text, a template, an object, a sprite and
// a sound. The fixture registers the component and gives the engine a Resources before the first
// load, because files name the type and assets are looked up by path. LoadAsync advances as Frames
// runs, while LoadNow and Check answer at once. Tests that need images or sounds add a
// TempAssetRoot to that same Resources.
class SceneProbe : public Component {
  public:
    std::string label;
    std::shared_ptr<const ObjectTemplate> cell;
    SceneObject* other = nullptr;
    std::shared_ptr<const Sprite> icon;
    std::shared_ptr<const AudioClip> sound;
    bool awoke = false;

  protected:
    void Awake() override { awoke = true; }
};

// cell, icon and sound name assets by path, as in {"sprite": "Icons/gold"}, while other points at
// an object in the same file.
MB_REGISTER_COMPONENT(SceneProbe, [](ComponentFields<SceneProbe>& f) {
    f.Add("label", &SceneProbe::label)
        .Add("cell", &SceneProbe::cell)
        .Add("other", &SceneProbe::other)
        .Add("icon", &SceneProbe::icon)
        .Add("sound", &SceneProbe::sound);
});

class SceneLoaderTest : public test::EngineTest {
  protected:
    SceneLoaderTest() { RegisterSceneProbeComponent(); }

    // Kept as a reference so that tests can add roots and a load listener to the very object that
    // the loaders use.
    Resources& resources = Give<Resources>(std::vector<std::filesystem::path>{
        std::filesystem::path(MB_TEST_FIXTURES_DIR) / "engine/scene/fixtures"});
};

TEST_F(SceneLoaderTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    Scene& intro = engine->CreateScene("Intro");
    // Kept across the change, whereas IntroOnly is an ordinary object; the pair shows what a scene
    // change removes and what it spares.
    SceneObject* keeper = Make("SceneController");
    keeper->KeepAcrossSceneChanges();
    Make("IntroOnly");

    auto op = SceneLoader::LoadAsync("TestWorld", false);
    EXPECT_FLOAT_EQ(op->Progress(), 0);
    Frames(5);
    // Progress stops here while activation is held back: nothing of the new scene can be found
    // yet, and Intro stays active.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneObject::Find("WorldMap"), nullptr);
    EXPECT_EQ(&engine->ActiveScene(), &intro);

    op->SetAllowActivation(true);
    // One frame is enough to finish, since the loading was already over.
    Frames(1);
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_FLOAT_EQ(op->Progress(), 1);
    ASSERT_NE(op->LoadedScene(), nullptr);
    EXPECT_EQ(op->LoadedScene()->Name(), "TestWorld");
    EXPECT_EQ(&engine->ActiveScene(), op->LoadedScene());
    EXPECT_EQ(engine->FindScene("Intro"), nullptr) << "the previous scene is unloaded";
    EXPECT_EQ(SceneObject::Find("IntroOnly"), nullptr);
    // Compared with the saved pointer, so it must be the same object and not a new one of that
    // name.
    EXPECT_EQ(SceneObject::Find("SceneController"), keeper);

    SceneObject* map = SceneObject::Find("WorldMap");
    ASSERT_NE(map, nullptr);
    auto* probe = map->GetComponent<SceneProbe>();
    EXPECT_TRUE(probe->awoke);
    EXPECT_EQ(probe->label, "map");
    ASSERT_NE(probe->other, nullptr);
    // The path starts at PopupCanvas and not at WorldMap, so a reference in a scene can lead
    // outside the object that holds it.
    EXPECT_EQ(probe->other->Path(), "PopupCanvas/Block");
    ASSERT_NE(probe->cell, nullptr);
    // The field holds a template, not an object, so an instance appears only when it is asked for.
    SceneObject* cell = probe->cell->Instantiate(&map->GetTransform());
    EXPECT_EQ(cell->GetComponent<SceneProbe>()->label, "cell");
    EXPECT_FLOAT_EQ(cell->GetTransform().LossyScale().x, 0.5f);
}

TEST_F(SceneLoaderTest, MissingSceneFails) {
    ScopedLogCapture log;
    auto op = SceneLoader::LoadAsync("Nowhere");
    Frames(3);
    // A failed load also counts as done, so code that waits for IsDone does not wait for ever;
    // Failed tells the two endings apart.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(log.Contains("Scenes/Nowhere")) << log.Text();
}

TEST_F(SceneLoaderTest, FaultySceneFailsNamingFileAndObject) {
    ScopedLogCapture log;
    EXPECT_EQ(SceneLoader::LoadNow("Broken"), nullptr);
    EXPECT_TRUE(
        log.Contains("Broken.json: object 'A/B': field 'SceneProbe.other': no object at "
                     "path 'A/Missing' in this file"))
        << log.Text();
    // A failed load must not leave a half-built scene behind under its name.
    EXPECT_EQ(engine->FindScene("Broken"), nullptr);
}

TEST_F(SceneLoaderTest, CheckReadsWithoutBuilding) {
    // An empty text means that no fault was found; otherwise the text names the file and, where
    // there is one, the object.
    EXPECT_EQ(SceneLoader::Check("TestWorld"), "");
    EXPECT_EQ(SceneObject::Find("WorldMap"), nullptr);
    EXPECT_THAT(SceneLoader::Check("Broken"), ::testing::HasSubstr("Broken.json: object 'A/B'"));
    EXPECT_THAT(SceneLoader::Check("Nowhere"), ::testing::HasSubstr("Scenes/Nowhere"));
}

TEST_F(SceneLoaderTest, TemplatesAreLoadedOnceAndMissingOnesNamed) {
    auto first = ObjectTemplate::Load("Templates/Cell");
    // Compares the shared pointers, so the second call must return the same template and not an
    // equal copy.
    EXPECT_EQ(ObjectTemplate::Load("Templates/Cell"), first);
    ScopedLogCapture log;
    EXPECT_EQ(ObjectTemplate::Load("Templates/Gone"), nullptr);
    EXPECT_TRUE(log.Contains("Templates/Gone")) << log.Text();
}

TEST_F(SceneLoaderTest, SpriteAndClipFields) {
    testing::TempAssetRoot root;
    root.WritePng("Icons/gold.png", 3, 2, 4, testing::TempAssetRoot::Pattern(3, 2, 4));
    // The length is passed because the text holds null bytes, where a C string would end: 4 bytes
    // of RIFF, 4 of size and 8 of "WAVEfmt ". There are no samples in it; the test asks only that
    // the clip is found.
    root.Write("Sound/coin.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    // Must come before Parse, which looks the sprite up and throws when it cannot be found, as the
    // end of this test shows.
    resources.AddRoot(root.Path());
    auto made = ObjectTemplate::Parse(
        R"({"name": "Coin", "components": [{"type": "SceneProbe",
            "icon": {"sprite": "Icons/gold"}, "sound": {"clip": "Sound/coin"}}]})",
        "Coin.json");
    auto* probe = made->Instantiate()->GetComponent<SceneProbe>();
    ASSERT_NE(probe->icon, nullptr);
    EXPECT_EQ(probe->icon->Width(), 3);
    EXPECT_EQ(probe->icon->Height(), 2);
    ASSERT_NE(probe->sound, nullptr);

    EXPECT_THROW((void)ObjectTemplate::Parse(
                     R"({"name": "X", "components": [{"type": "SceneProbe",
                         "icon": {"sprite": "Icons/silver"}}]})",
                     "X.json"),
                 FileError);
}

TEST_F(SceneLoaderTest, LoadingATemplateLoadsWhatItAndTheTemplatesItNamesUse) {
    testing::TempAssetRoot root;
    root.WritePng("Icons/gold.png", 3, 2, 4, testing::TempAssetRoot::Pattern(3, 2, 4));
    root.WritePng("Icons/purse.png", 2, 2, 4, testing::TempAssetRoot::Pattern(2, 2, 4));
    root.Write("Sound/coin.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    root.Write("Templates/Coin.json", R"({"name": "Coin", "components": [{"type": "SceneProbe",
        "icon": {"sprite": "Icons/gold"}, "sound": {"clip": "Sound/coin"},
        "cell": {"template": "Templates/Purse"}}]})");
    // The purse names itself, as a pool's template may: the walk ends all the same.
    root.Write("Templates/Purse.json", R"({"name": "Purse", "components": [{"type": "SceneProbe",
        "icon": {"sprite": "Icons/purse"}, "cell": {"template": "Templates/Purse"}}]})");
    resources.AddRoot(root.Path());
    std::vector<std::string> loads;
    resources.SetLoadListener([&loads](std::string_view kind, std::string_view path) {
        loads.push_back(std::string(kind) + " " + std::string(path));
    });

    auto coin = ObjectTemplate::Load("Templates/Coin");
    ASSERT_NE(coin, nullptr);
    // The order of loading is not part of what is checked, so the list is sorted to compare it.
    std::sort(loads.begin(), loads.end());
    // Purse is reached through Coin and names itself, yet its text is read just once. Its own
    // sprite is listed too, so the walk goes on into the templates that a template names.
    EXPECT_EQ(loads, (std::vector<std::string>{"sound Sound/coin", "sprite Icons/gold",
                                               "sprite Icons/purse", "text Templates/Coin",
                                               "text Templates/Purse"}));
    // One for each PNG: the images are decoded during the load and not at first use.
    EXPECT_EQ(resources.ImagesDecoded(), 2);

    // Cleared so that anything listed from here on was read while building instances.
    loads.clear();
    auto* probe = coin->Instantiate()->GetComponent<SceneProbe>();
    ASSERT_NE(probe->cell, nullptr);
    (void)probe->cell->Instantiate();
    // front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(loads.empty()) << "building reads nothing: " << loads.front();
    EXPECT_EQ(resources.ImagesDecoded(), 2);
}

}  // namespace
}  // namespace engine
