// The generator program: the same inputs give the same bytes whatever the number of threads,
// files an earlier run made and this one does not are removed (others are left alone), and
// tables it cannot read stop it with a message instead of half an asset folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/resources/TempAssetRoot.h"

namespace assetgen::test {
namespace {

namespace fs = std::filesystem;

// Runs the generator on the game's tables (or `assets`) into `out`; returns its exit status
// with its messages in `messages`.
int RunGenerator(const fs::path& out, const std::string& extra, std::string& messages,
                 const fs::path& assets = MB_SOURCE_ASSETS_DIR) {
    // The shell splits this line, so the paths are quoted to survive spaces, while `extra` is left
    // bare to carry several words: "--threads 1" arrives as two arguments. Error output joins the
    // pipe, as the messages are checked too.
    const std::string command = "\"" + std::string(MB_ASSETGEN_PATH) + "\" --assets \"" +
                                assets.string() + "\" --out \"" + out.string() + "\" " + extra +
                                " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // -1 also stands for a run that did not exit normally, so it can't be mistaken for the
        // statuses 0, 1 and 2 that the tests expect.
        return -1;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    // Reads to the end before pclose waits for the program; a generator with more output than the
    // pipe holds would otherwise block. The text is appended, so earlier contents of `messages`
    // stay.
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        messages.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Maps each file's path relative to `root` to its bytes, so that two output folders can be
// compared by name. Files whose names start with a dot are included.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[fs::relative(entry.path(), root).generic_string()] = bytes.str();
        }
    }
    return files;
}

TEST(AssetGeneratorRunTest, TwoRunsGiveTheSameBytes) {
    engine::testing::TempAssetRoot scratch;
    std::string messages;
    ASSERT_EQ(RunGenerator(scratch.Path() / "one", "--threads 1", messages), 0) << messages;
    ASSERT_EQ(RunGenerator(scratch.Path() / "two", "--threads 3", messages), 0) << messages;
    const auto one = FilesUnder(scratch.Path() / "one");
    const auto two = FilesUnder(scratch.Path() / "two");
    // Keeps the comparison from passing on two empty or nearly empty folders.
    ASSERT_GT(one.size(), 40u);
    // Equal counts, plus every name of the first run found in the second, mean that the two sets
    // of names are the same.
    ASSERT_EQ(one.size(), two.size());
    for (const auto& [name, bytes] : one) {
        const auto other = two.find(name);
        ASSERT_NE(other, two.end()) << name << " only in the first run";
        // Compared inside EXPECT_TRUE so that a difference prints the file's name and not the
        // contents of both files.
        EXPECT_TRUE(other->second == bytes) << name << " differs between the runs";
    }
}

TEST(AssetGeneratorRunTest, RemovesWhatAnEarlierRunMadeButLeavesOtherFiles) {
    engine::testing::TempAssetRoot out;
    out.Write("Bg/stage9_1.png", "an old picture");
    out.Write("notes.txt", "not the generator's");
    // Stands in for the list an earlier run leaves behind. The first entry is in the folder and no
    // longer made, so it must go; the second leads out of the folder and must be left alone,
    // though listed. notes.txt is not listed at all.
    out.Write(".assetgen-files", "Bg/stage9_1.png\n../outside.txt\n");
    std::ofstream(out.Outside() / "outside.txt") << "outside the folder";
    std::string messages;
    ASSERT_EQ(RunGenerator(out.Path(), "", messages), 0) << messages;
    EXPECT_FALSE(fs::exists(out.Path() / "Bg/stage9_1.png"));
    EXPECT_TRUE(fs::exists(out.Path() / "notes.txt"));
    EXPECT_TRUE(fs::exists(out.Outside() / "outside.txt"));
    EXPECT_TRUE(fs::exists(out.Path() / "Bg/stage1_1.png"));
    std::ifstream list(out.Path() / ".assetgen-files");
    std::string first;
    std::getline(list, first);
    // The old list began with the stage picture, so this first line shows that the run wrote its
    // own list.
    EXPECT_EQ(first, "Atlases/Bullets.json");
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Cuts at every comma; quotes have no special meaning. An empty cell in the middle is kept, but
// nothing follows a final comma: "a,,b" gives three cells and "a,b," gives two.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) {
        cells.push_back(cell);
    }
    return cells;
}

// Sets `column` of the table's first row to `value`; returns the old value.
std::string SetFirstRowCell(std::string& csv, const std::string& column, const std::string& value) {
    // Expects a header line and a first row that both end in a line feed.
    const std::size_t headerEnd = csv.find('\n');
    const std::size_t rowEnd = csv.find('\n', headerEnd + 1);
    std::string header = csv.substr(0, headerEnd);
    std::string row = csv.substr(headerEnd + 1, rowEnd - headerEnd - 1);
    // With CRLF line ends the last name would keep a '\r' and never match its column. The row is
    // taken to end the same way as the header.
    if (!header.empty() && header.back() == '\r') {
        header.pop_back();
        row.pop_back();
    }
    const std::vector<std::string> names = Split(header);
    std::vector<std::string> cells = Split(row);
    const auto at = std::find(names.begin(), names.end(), column);
    if (at == names.end() || static_cast<std::size_t>(at - names.begin()) >= cells.size()) {
        // Marks the test as failed but lets it go on, with the table unchanged and an empty old
        // value.
        ADD_FAILURE() << "no column " << column;
        return {};
    }
    std::string& cell = cells[static_cast<std::size_t>(at - names.begin())];
    const std::string old = cell;
    cell = value;
    std::string joined;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        joined += (i == 0 ? "" : ",") + cells[i];
    }
    // Looked up before the replacement, which shifts the positions. The '\r' stays in the table:
    // for "Id,Name\r\n1,Bat\r\n" the line feeds are at 8 and 15, so 15 - 8 - 1 - 1 = 5 characters,
    // just "1,Bat", are replaced.
    const bool crlf = csv[rowEnd - 1] == '\r';
    csv.replace(headerEnd + 1, rowEnd - headerEnd - 1 - (crlf ? 1 : 0), joined);
    return old;
}

TEST(AssetGeneratorRunTest, NewNamesInTheTablesGetTheirPicturesAndSounds) {
    engine::testing::TempAssetRoot assets;
    // Works on a copy of the tables, so the edits below never touch the game's own.
    fs::copy(fs::path(MB_SOURCE_ASSETS_DIR) / "CSV", assets.Path() / "CSV",
             fs::copy_options::recursive);
    std::string monsters = ReadText(assets.Path() / "CSV/MonsterBaseData.csv");
    const std::string oldMonster = SetFirstRowCell(monsters, "Name", "Wisp");
    assets.Write("CSV/MonsterBaseData.csv", monsters);
    std::string tanks = ReadText(assets.Path() / "CSV/TankBaseData.csv");
    SetFirstRowCell(tanks, "Image", "unit_first_kind");
    const std::string oldSound = SetFirstRowCell(tanks, "fireSound", "thunderclap");
    assets.Write("CSV/TankBaseData.csv", tanks);

    std::string messages;
    // Beside the asset folder and not in it, so the output can't mix with the input.
    const fs::path out = assets.Outside() / "out";
    ASSERT_EQ(RunGenerator(out, "", messages, assets.Path()), 0) << messages;
    std::string atlases;
    for (const auto& entry : fs::directory_iterator(out / "Atlases")) {
        if (entry.path().filename().string().starts_with("Monsters_chapter") &&
            entry.path().extension() == ".json") {
            // The monster may belong to any chapter, so all the chapter atlases are joined and
            // searched as one text.
            atlases += ReadText(entry.path());
        }
    }
    for (const char* sprite : {"\"enemy_Wisp_front_1\"", "\"enemy_Wisp_right_3\""}) {
        EXPECT_NE(atlases.find(sprite), std::string::npos) << sprite;
    }
    // The closing quote makes this match the whole sprite name, so a longer name that begins the
    // same way doesn't count.
    EXPECT_EQ(atlases.find("\"enemy_" + oldMonster + "_front_1\""), std::string::npos);
    EXPECT_NE(ReadText(out / "Atlases/TanksAtlas.json").find("\"unit_first_kind\""),
              std::string::npos);
    EXPECT_TRUE(fs::exists(out / "Sound/Effect/BulletFire/thunderclap.wav"));
    // Another tank may still use the old sound, and then its file is rightly made. Its absence is
    // checked only when no cell between two commas names it any more.
    if (tanks.find("," + oldSound + ",") == std::string::npos) {
        EXPECT_FALSE(fs::exists(out / ("Sound/Effect/BulletFire/" + oldSound + ".wav")));
    }
}

TEST(AssetGeneratorRunTest, UnreadableTablesStopItWithAMessage) {
    engine::testing::TempAssetRoot empty;
    std::string messages;
    // Status 1 is for tables that can't be read, 2 for wrong options. The message must name the
    // table, and no Atlases folder may be left.
    EXPECT_EQ(RunGenerator(empty.Path() / "out", "", messages, empty.Path()), 1);
    EXPECT_NE(messages.find("TankBaseData"), std::string::npos) << messages;
    EXPECT_FALSE(fs::exists(empty.Path() / "out" / "Atlases"));

    // RunGenerator appends, so without this the usage check would also search the first run's
    // text.
    messages.clear();
    EXPECT_EQ(RunGenerator(empty.Path() / "out", "--no-such-option", messages), 2);
    EXPECT_NE(messages.find("usage"), std::string::npos) << messages;
}

}  // namespace
}  // namespace assetgen::test
