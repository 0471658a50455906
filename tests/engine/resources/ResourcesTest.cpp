// The loader's lookup rules: extension order, root order, caching, refused paths, missing
// files, and the byte resources (sounds, fonts).
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/TempAssetRoot.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempAssetRoot;

// The folder comes from a definition set by the build, so the tests do not depend on the directory
// they are started from.
const fs::path kFixtures = fs::path(MB_TEST_FIXTURES_DIR) / "engine/resources/fixtures";

// A loader over two prepared folders, with first searched before second. Tests that have to create
// or change files use a TempAssetRoot instead, so these folders stay as they are.
class ResourcesFixtureTest : public ::testing::Test {
  protected:
    Resources _resources{{kFixtures / "first", kFixtures / "second"}};
};

// The path is given as callers write it, without extension; the extension says which file should
// have been chosen for it.
struct ExtensionCase {
    const char* path;
    const char* extension;
    const char* text;
};

TEST_F(ResourcesFixtureTest, TextTriesCsvThenTxtThenJson) {
    const ExtensionCase cases[] = {
        {"Order/All", ".csv", "from csv\n"},
        {"Order/TxtAndJson", ".txt", "from txt\n"},
        {"Order/JsonOnly", ".json", "{\"from\": \"json\"}\n"},
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(c.path);
        const auto text = _resources.LoadText(c.path);
        ASSERT_NE(text, nullptr);
        // Path() repeats what the caller asked for, while File() is the file that was found.
        EXPECT_EQ(text->Path(), c.path);
        // The extension is joined as text, because the / operator of fs::path would add it as a
        // further folder level.
        EXPECT_EQ(text->File(), kFixtures / "first" / (std::string(c.path) + c.extension));
        EXPECT_EQ(text->Text(), c.text);
    }
}

TEST_F(ResourcesFixtureTest, LeadingByteOrderMarkIsRemovedAndNothingElse) {
    // Line endings have to survive, so the first text keeps its \r\n. A file holding nothing but
    // the mark gives an empty text, not a failure. A mark further inside is ordinary content; that
    // literal is split because \xBF followed directly by b would be read as one longer hex escape.
    const std::pair<const char*, std::string> cases[] = {
        {"Text/WithBom", "index,Name\r\n1,cannon\r\n"},
        {"Text/NoBom", "index,Name\n1,cannon\n"},
        {"Text/OnlyBom", ""},
        {"Text/BomInside",
         "a\xEF\xBB\xBF"
         "b\n"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        const auto text = _resources.LoadText(path);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text(), expected);
    }
}

TEST_F(ResourcesFixtureTest, FirstRootHoldingTheResourceWins) {
    const auto both = _resources.LoadText("Shared/Both");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->Text(), "first root\n");

    // A resource absent from the first root is not an error as long as a later root has it.
    const auto secondOnly = _resources.LoadText("Shared/SecondOnly");
    ASSERT_NE(secondOnly, nullptr);
    EXPECT_EQ(secondOnly->File(), kFixtures / "second/Shared/SecondOnly.txt");

    // Root order comes before extension order: the first root's .json beats the second's .csv.
    const auto layered = _resources.LoadText("Layer/Thing");
    ASSERT_NE(layered, nullptr);
    EXPECT_EQ(layered->File(), kFixtures / "first/Layer/Thing.json");
}

/// A real TrueType font: the loader checks fonts table by table.
std::string SystemFont() {
    // If the font is not installed here the stream fails to open and the result is an empty
    // string. The tests that write it to a file then fail when they load the font, not at this
    // point.
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    // The stream iterators copy raw bytes; reading with >> would skip whitespace and damage the
    // font.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ResourcesRootsTest, AddRootSearchesAfterTheExistingRoots) {
    // The roots are in the opposite order to the fixture's, so the text of Shared/Both changes to
    // the second root's and shows that position decides, not the folder's name.
    Resources resources({kFixtures / "second"});
    resources.AddRoot(kFixtures / "first");
    const std::vector<fs::path> expected{kFixtures / "second", kFixtures / "first"};
    EXPECT_EQ(resources.Roots(), expected);

    const auto both = resources.LoadText("Shared/Both");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->Text(), "second root\n");
    const auto onlyInFirst = resources.LoadText("Order/JsonOnly");
    EXPECT_NE(onlyInFirst, nullptr);
}

TEST(ResourcesRootsTest, EmptyRootIsIgnoredWithAMessage) {
    // The capture comes before the loader because the constructor already reports its empty root;
    // AddRoot adds the second of the two lines expected below.
    ScopedLogCapture log;
    Resources resources({"", kFixtures / "first"});
    resources.AddRoot("");
    EXPECT_EQ(resources.Roots(), std::vector<fs::path>{kFixtures / "first"});
    EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
}

TEST(ResourcesRootsTest, AFolderWithTheResourceNameIsNotAFile) {
    TempAssetRoot first;
    TempAssetRoot second;
    // Writing keep creates a folder called Name.csv in the first root. The search has to ask for a
    // regular file and move on to the second root, where a check for mere existence would stop at
    // the folder.
    first.Write("Dir/Name.csv/keep", "not the resource");
    second.Write("Dir/Name.csv", "the resource");
    Resources resources({first.Path(), second.Path()});
    const auto text = resources.LoadText("Dir/Name");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "the resource");
}

TEST(ResourcesInstanceTest, DefaultUsesSourceThenBuildAssetsAndCanBeReplaced) {
    const std::vector<fs::path> defaults{MB_SOURCE_ASSETS_DIR, MB_BUILD_ASSETS_DIR};
    // The instance is shared by the whole process, so this holds only while no other test leaves
    // its own loader installed.
    EXPECT_EQ(Resources::Instance().Roots(), defaults);

    Resources mine({kFixtures / "first"});
    Resources::SetInstance(&mine);
    EXPECT_EQ(&Resources::Instance(), &mine);
    // Passing null brings back the default loader. It has to happen before mine goes out of scope,
    // since SetInstance is given only a pointer to it.
    Resources::SetInstance(nullptr);
    EXPECT_NE(&Resources::Instance(), &mine);
    EXPECT_EQ(Resources::Instance().Roots(), defaults);
}

TEST(ResourcesInstanceTest, DestroyingTheInstalledLoaderUninstallsIt) {
    const std::vector<fs::path> defaults{MB_SOURCE_ASSETS_DIR, MB_BUILD_ASSETS_DIR};
    ScopedLogCapture log;
    {
        Resources shortLived({kFixtures / "first"});
        Resources::SetInstance(&shortLived);
    }
    EXPECT_TRUE(log.Contains("destroyed while installed")) << log.Text();
    EXPECT_EQ(Resources::Instance().Roots(), defaults);
}

TEST_F(ResourcesFixtureTest, MissingResourceLogsThePathAndEveryRoot) {
    ScopedLogCapture log;
    EXPECT_EQ(_resources.LoadText("CSV/NoSuchTable"), nullptr);
    // A single line must name the path and both roots, so a missing file can be traced without
    // repeating the search by hand.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find("\"CSV/NoSuchTable\""), std::string::npos) << line;
    EXPECT_NE(line.find((kFixtures / "first").string()), std::string::npos) << line;
    EXPECT_NE(line.find((kFixtures / "second").string()), std::string::npos) << line;
}

TEST(ResourcesMissingTest, EveryKindReportsItsMissingPath) {
    TempAssetRoot root;
    Resources resources({root.Path()});
    ScopedLogCapture log;
    EXPECT_EQ(resources.LoadSprite("Bg/stage1_1"), nullptr);
    EXPECT_EQ(resources.LoadAtlas("TanksAtlas"), nullptr);
    EXPECT_EQ(resources.LoadAudioClip("Sound/Effect/BulletFire/cannon"), nullptr);
    EXPECT_EQ(resources.LoadFont("Fonts/Main"), nullptr);
    // The lines are matched by position, in the order of the four calls above, so the count is
    // asserted before indexing.
    ASSERT_EQ(log.Lines().size(), 4u) << log.Text();
    EXPECT_NE(log.Lines()[0].text.find("\"Bg/stage1_1\""), std::string::npos);
    // LoadAtlas puts Atlases/ in front of the name it is given, and the message shows the full
    // path that was searched.
    EXPECT_NE(log.Lines()[1].text.find("\"Atlases/TanksAtlas\""), std::string::npos);
    EXPECT_NE(log.Lines()[2].text.find("\"Sound/Effect/BulletFire/cannon\""), std::string::npos);
    EXPECT_NE(log.Lines()[3].text.find("\"Fonts/Main\""), std::string::npos);
    for (const ScopedLogCapture::Line& line : log.Lines()) {
        EXPECT_NE(line.text.find(root.Path().string()), std::string::npos) << line.text;
    }
}

TEST(ResourcesCacheTest, SecondLoadReturnsTheSameObjectUntilClearCache) {
    TempAssetRoot root;
    root.Write("CSV/Table.csv", "a\n");
    root.WritePng("Sprites/Dot.png", 1, 1, 4, TempAssetRoot::Pattern(1, 1, 4));
    root.WritePng("Atlases/Tiny.png", 2, 2, 4, TempAssetRoot::Pattern(2, 2, 4));
    root.Write("Atlases/Tiny.json",
               R"({"image":"Tiny.png","sprites":[{"name":"a","x":0,"y":0,"w":2,"h":2}]})");
    // These few bytes are enough for a clip: loading checks the leading tag and keeps the bytes
    // without decoding any sound. The font next to it has to be a real one.
    root.Write("Sound/Beep.ogg", "OggS....");
    root.Write("Fonts/Main.ttf", SystemFont());
    Resources resources({root.Path()});

    const auto text = resources.LoadText("CSV/Table");
    const auto sprite = resources.LoadSprite("Sprites/Dot");
    const auto atlas = resources.LoadAtlas("Tiny");
    const auto clip = resources.LoadAudioClip("Sound/Beep");
    const auto font = resources.LoadFont("Fonts/Main");
    // The handles stay alive to the end of the test. This makes the pointer comparisons after
    // ClearCache meaningful, because a new object cannot take the address of one that still
    // exists.
    ASSERT_TRUE(text && sprite && atlas && clip && font);
    EXPECT_EQ(resources.LoadText("CSV/Table"), text);
    EXPECT_EQ(resources.LoadSprite("Sprites/Dot"), sprite);
    EXPECT_EQ(resources.LoadAtlas("Tiny"), atlas);
    EXPECT_EQ(resources.LoadAtlasSprite("Tiny", "a"), atlas->GetSprite("a"));
    EXPECT_EQ(resources.LoadAudioClip("Sound/Beep"), clip);
    EXPECT_EQ(resources.LoadFont("Fonts/Main"), font);

    // The cache serves the object even after the file changed; ClearCache rereads it.
    root.Write("CSV/Table.csv", "b\n");
    EXPECT_EQ(resources.LoadText("CSV/Table")->Text(), "a\n");
    resources.ClearCache();
    const auto reread = resources.LoadText("CSV/Table");
    ASSERT_NE(reread, nullptr);
    EXPECT_NE(reread, text);
    EXPECT_EQ(reread->Text(), "b\n");
    // Clearing the cache does not touch objects already handed out: the old text keeps its old
    // contents for whoever still holds it.
    EXPECT_EQ(text->Text(), "a\n");
    EXPECT_NE(resources.LoadSprite("Sprites/Dot"), sprite);
    EXPECT_NE(resources.LoadAtlas("Tiny"), atlas);
}

TEST(ResourcesCacheTest, FailedLoadsAreNotCached) {
    TempAssetRoot root;
    Resources resources({root.Path()});
    {
        // The capture keeps the expected error out of the test output.
        ScopedLogCapture quiet;
        EXPECT_EQ(resources.LoadText("CSV/Late"), nullptr);
    }
    root.Write("CSV/Late.csv", "now here\n");
    // A file that was not there is looked for again on the next load, with no ClearCache in
    // between. This differs from a file that was found but could not be used, as the next test
    // shows.
    const auto text = resources.LoadText("CSV/Late");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "now here\n");
}

// A bad atlas behind every button used to be read and logged thousands of times a journey.
TEST(ResourcesCacheTest, AFileThatFailsIsReportedOnceAndNotReadAgainUntilClearCache) {
    TempAssetRoot root;
    root.Write("Atlases/CommonUIAtlas.png", "not a png at all");
    root.Write("Atlases/CommonUIAtlas.json",
               R"({"image":"CommonUIAtlas.png","sprites":[{"name":"a","x":0,"y":0,"w":2,"h":2}]})");
    Resources resources({root.Path()});
    {
        ScopedLogCapture log;
        // The loop makes 200 failing calls and expects two lines, one per cause. The unreadable
        // image fails the atlas and through it the sprite lookup, yet only the image is reported.
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(resources.LoadAtlasSprite("CommonUIAtlas", "a"), nullptr);
            EXPECT_EQ(resources.LoadSprite("Nowhere/Missing"), nullptr);
        }
        EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
        EXPECT_TRUE(log.Contains("CommonUIAtlas.png")) << log.Text();
        EXPECT_TRUE(log.Contains("Nowhere/Missing")) << log.Text();
    }
    // Mended on disk, it is still the remembered failure until the cache is cleared.
    root.WritePng("Atlases/CommonUIAtlas.png", 2, 2, 4, TempAssetRoot::Pattern(2, 2, 4));
    EXPECT_EQ(resources.LoadAtlas("CommonUIAtlas"), nullptr);
    resources.ClearCache();
    EXPECT_NE(resources.LoadAtlasSprite("CommonUIAtlas", "a"), nullptr);
}

TEST_F(ResourcesFixtureTest, PathsLeavingTheRootsAreRefused) {
    // The first three would reach a real file outside the roots if they were not refused.
    const std::string absolute = (kFixtures / "outside/Secret").string();
    // Text/../../outside steps into Text, back out and then above the root, so counting the ..
    // parts against the folders entered matters, not just looking at the start. The backslash form
    // must be refused too, though on Linux a backslash is an ordinary character in a file name.
    // The last three name no file at all.
    const std::string cases[] = {"../outside/Secret",
                                 "Text/../../outside/Secret",
                                 absolute,
                                 "Text\\..\\..\\outside\\Secret",
                                 "",
                                 ".",
                                 "Text/"};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        ScopedLogCapture log;
        EXPECT_EQ(_resources.LoadText(path), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_NE(log.Lines()[0].text.find("refused"), std::string::npos) << log.Text();
        // The message quotes the path exactly as it was passed in, before any normalising.
        EXPECT_NE(log.Lines()[0].text.find("\"" + path + "\""), std::string::npos) << log.Text();
    }
}

TEST_F(ResourcesFixtureTest, EveryLoadRefusesEscapingPaths) {
    ScopedLogCapture log;
    EXPECT_EQ(_resources.LoadSprite("../outside/Secret"), nullptr);
    // The atlas path needs two steps up because it is taken below Atlases/: a single .. would only
    // lead back to the root and stay allowed.
    EXPECT_EQ(_resources.LoadAtlas("../../outside/Secret"), nullptr);
    EXPECT_EQ(_resources.LoadAtlasSprite("../../outside/Secret", "x"), nullptr);
    EXPECT_EQ(_resources.LoadAudioClip("../outside/Secret"), nullptr);
    EXPECT_EQ(_resources.LoadFont("../outside/Secret"), nullptr);
    // Exists() is quiet about missing files but does report a refused path, which makes it the
    // fifth line counted below.
    EXPECT_FALSE(_resources.Exists("../outside/Secret"));
    // The atlas refused once is a remembered failure: the sprite lookup through it is silent.
    ASSERT_EQ(log.Lines().size(), 5u) << log.Text();
    for (const ScopedLogCapture::Line& line : log.Lines()) {
        EXPECT_NE(line.text.find("refused"), std::string::npos) << line.text;
    }
}

TEST_F(ResourcesFixtureTest, PathsThatStayInsideAreNormalised) {
    // Normalised, this is Text/NoBom. The .. is allowed because it only cancels Shared and never
    // rises above the root.
    const auto text = _resources.LoadText("Shared/../Text/./NoBom");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Path(), "Shared/../Text/./NoBom");
    EXPECT_EQ(text->Text(), "index,Name\n1,cannon\n");
}

TEST(ResourcesExistsTest, AnyKnownExtensionCountsAndMissingIsQuiet) {
    TempAssetRoot root;
    const char* files[] = {"A/t.csv", "A/t2.txt", "A/j.json", "A/p.png",
                           "A/w.wav", "A/o.ogg",  "A/f.ttf",  "A/g.otf"};
    for (const char* file : files) {
        // The contents are a single x, valid for none of the binary formats: Exists() goes by the
        // name and does not check what is inside.
        root.Write(file, "x");
    }
    root.Write("A/unknown.bmp", "x");
    Resources resources({root.Path()});
    ScopedLogCapture log;
    for (const char* path : {"A/t", "A/t2", "A/j", "A/p", "A/w", "A/o", "A/f", "A/g"}) {
        EXPECT_TRUE(resources.Exists(path)) << path;
    }
    // An extension outside the known list does not count, and neither does a folder, here A
    // itself.
    EXPECT_FALSE(resources.Exists("A/unknown"));
    EXPECT_FALSE(resources.Exists("A/none"));
    EXPECT_FALSE(resources.Exists("A"));
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST(ResourcesExistsTest, AFileThatAppearsIsFoundAndOneFoundIsRememberedUntilTheCacheClears) {
    TempAssetRoot root;
    Resources resources({root.Path()});
    // Only a positive answer is remembered. Were this false kept as well, the file written on the
    // next line would stay invisible until ClearCache.
    EXPECT_FALSE(resources.Exists("Atlases/Late"));
    const auto file = root.Write("Atlases/Late.json", "{}");
    EXPECT_TRUE(resources.Exists("Atlases/Late")) << "a missing path is looked up again";
    std::filesystem::remove(file);
    EXPECT_TRUE(resources.Exists("Atlases/Late")) << "remembered";
    resources.ClearCache();
    EXPECT_FALSE(resources.Exists("Atlases/Late"));
    EXPECT_FALSE(resources.Exists("../outside/Late")) << "a refused path is never remembered";
}

TEST(ResourcesAudioTest, ClipsKeepTheirBytesPathNameAndFormat) {
    TempAssetRoot root;
    // The length of 16 is given because the text contains zero bytes, at which a plain literal
    // would end: four for RIFF, four for the size, four for WAVE and four for data.
    const std::string wav = std::string("RIFF\x04\0\0\0WAVEdata", 16);
    root.Write("Sound/Effect/Click.wav", wav);
    // Both formats exist under one name, and .wav is tried before .ogg.
    root.Write("Sound/Effect/Click.ogg", "OggS-not-chosen");
    root.Write("Sound/Music/Theme.ogg", "OggS\0\2rest");
    Resources resources({root.Path()});

    const auto click = resources.LoadAudioClip("Sound/Effect/Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->Format(), AudioFormat::Wav);
    EXPECT_EQ(click->Extension(), ".wav");
    EXPECT_EQ(click->Name(), "Click");
    EXPECT_EQ(click->Path(), "Sound/Effect/Click");
    // The bytes must be those of the file, zero bytes and header included, since the clip passes
    // them on undecoded.
    EXPECT_EQ(std::string(click->Bytes().begin(), click->Bytes().end()), wav);

    const auto theme = resources.LoadAudioClip("Sound/Music/Theme");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->Format(), AudioFormat::Ogg);
    EXPECT_EQ(theme->Extension(), ".ogg");
    EXPECT_EQ(theme->File(), root.Path() / "Sound/Music/Theme.ogg");
}

TEST(ResourcesBytesTest, FilesWithTheWrongHeaderAreRefusedNamingTheFile) {
    TempAssetRoot root;
    // RIFF is a container that other formats use too, so the check must also look at the type from
    // byte 8 on, which here is AVI and not WAVE.
    const auto badWav = root.Write("Sound/BadWav.wav", "RIFF1234AVI data");
    // One byte short of the four-letter OggS tag, so the length has to be looked at as well as the
    // letters.
    const auto badOgg = root.Write("Sound/BadOgg.ogg", "Ogg");
    const auto badFont = root.Write("Fonts/Bad.ttf", "<html>");
    root.Write("Fonts/Main.ttf", SystemFont());
    // A TrueType font under the .otf extension loads, because the contents decide and not the
    // file's name.
    root.Write("Fonts/Other.otf", SystemFont());
    root.Write("Fonts/Cff.otf", "OTTOglyphs");  // outlines the text renderer cannot draw
    Resources resources({root.Path()});

    EXPECT_NE(resources.LoadFont("Fonts/Main"), nullptr);
    const auto other = resources.LoadFont("Fonts/Other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(std::string(other->Bytes().begin(), other->Bytes().end()), SystemFont());
    {
        ScopedLogCapture log;
        EXPECT_EQ(resources.LoadFont("Fonts/Cff"), nullptr);
        EXPECT_TRUE(log.Contains("Cff.otf")) << log.Text();
    }

    // Kept in the order of the three loads below, because the loop pairs log line i with case i.
    const std::pair<fs::path, const char*> cases[] = {
        {badWav, "WAV"}, {badOgg, "Ogg"}, {badFont, "font"}};
    ScopedLogCapture log;
    EXPECT_EQ(resources.LoadAudioClip("Sound/BadWav"), nullptr);
    EXPECT_EQ(resources.LoadAudioClip("Sound/BadOgg"), nullptr);
    EXPECT_EQ(resources.LoadFont("Fonts/Bad"), nullptr);
    ASSERT_EQ(log.Lines().size(), 3u) << log.Text();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(log.Lines()[i].text.find(cases[i].first.string()), std::string::npos)
            << log.Lines()[i].text;
        EXPECT_NE(log.Lines()[i].text.find(cases[i].second), std::string::npos)
            << log.Lines()[i].text;
    }
}

}  // namespace
}  // namespace engine
