// The program draws a battle in play: the grid's cells, the timer gauge and stage label, the
// bottom buttons and enemies walking the path, where the battle scene puts them.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Rgb = std::array<int, 3>;

// The picture in canvas units: (0, 0) is its centre, y up (a 1080 x 1920 shot is one pixel per
// canvas unit, as the battle canvases are laid out).
class Picture {
  public:
    Picture(unsigned char* data, int width, int height)
        : _data(data, &stbi_image_free), _width(width), _height(height) {}

    [[nodiscard]] Rgb At(int x, int y) const {
        const int column = _width / 2 + x;
        const int row = _height - 1 - (_height / 2 + y);
        const unsigned char* p =
            _data.get() + (static_cast<std::size_t>(row) * _width + column) * 4;
        return {p[0], p[1], p[2]};
    }
    [[nodiscard]] static bool Near(const Rgb& a, const Rgb& b, int tolerance) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (std::abs(a[i] - b[i]) > tolerance) {
                return false;
            }
        }
        return true;
    }
    /// The timer gauge's light blue, in its sprite's shading from light to dark.
    [[nodiscard]] static bool GaugeBlue(const Rgb& c) { return c[2] >= 150 && c[2] - c[0] >= 90; }
    [[nodiscard]] static double Luminance(const Rgb& c) {
        return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
    }
    /// Pixels near `colour` in the box [x0, x1) x [y0, y1).
    [[nodiscard]] int Count(int x0, int x1, int y0, int y1, const Rgb& colour,
                            int tolerance) const {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                count += Near(At(x, y), colour, tolerance) ? 1 : 0;
            }
        }
        return count;
    }
    [[nodiscard]] double MeanLuminance(int x0, int x1, int y0, int y1) const {
        double sum = 0;
        int count = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) {
                sum += Luminance(At(x, y));
                ++count;
            }
        }
        return count > 0 ? sum / count : 0;
    }
    [[nodiscard]] double MaxLuminance(int x0, int x1, int y) const {
        double most = 0;
        for (int x = x0; x < x1; ++x) {
            most = std::max(most, Luminance(At(x, y)));
        }
        return most;
    }

  private:
    std::unique_ptr<unsigned char, void (*)(void*)> _data;
    int _width;
    int _height;
};

class BattleScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    const fs::path folder =
        fs::temp_directory_path() / ("mb-battle-shot-" + std::to_string(getpid()));
};

// Where the battle scene puts things, in canvas units from the centre.
constexpr int kGaugeX = -455;  // the timer gauge's centre (top bar, left)
constexpr int kGaugeY = 855;
constexpr int kGaugeRing = 46;  // radius of the coloured ring between the gauge's rim and its disc
const Rgb kHpRed{0xE8, 0x40, 0x2F};  // the enemies' health bars
constexpr int kPathX = -450;         // the loop's left side, walked first from the top
// The road's surface and ruts on the first chapter's meadow (drawn by the background).
const Rgb kRoadBed{194, 158, 102};
const Rgb kRoadRut{170, 135, 85};
// The screen keeps the design's shape on every phone (letterboxed), so the field is the
// canvas between the bars, and the road's rim keeps this far from every edge.
constexpr float kRoadHalfWidth = 50;  // half the road, rim included
constexpr float kEdgeMargin = 40;
constexpr float kFieldTop = 690;      // under the top bar and the in/out figure
constexpr float kFieldBottom = -540;  // above the bottom bar

// The enemies' loop as the battle scene places it: the way points under MainCanvas/EnemyWay.
std::vector<std::array<float, 2>> WayPoints() {
    std::ifstream in(fs::path(MB_SOURCE_ASSETS_DIR) / "Scenes" / "MainScene.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::array<float, 2>> points;
    if (scene.is_discarded()) {
        return points;
    }
    for (const nlohmann::json& root : scene["roots"]) {
        if (root.value("name", "") != "MainCanvas") {
            continue;
        }
        for (const nlohmann::json& child : root["children"]) {
            if (child.value("name", "") == "EnemyWay") {
                for (const nlohmann::json& way : child["children"]) {
                    points.push_back(
                        {way["position"][0].get<float>(), way["position"][1].get<float>()});
                }
            }
        }
    }
    return points;
}

TEST_F(BattleScreenshotTest, ABattleInPlayShowsItsGridHudAndWalkingEnemies) {
    const fs::path shot = folder / "battle.png";
    // 1200 frames: the countdown is over and the first waves walk down the left side.
    const std::string command = std::string(MB_PROGRAM_PATH) + " --screenshot " + shot.string() +
                                " --stage 1 --frames 1200 --data-dir " +
                                (folder / "data").string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0 && std::getenv("MB_REQUIRE_GL") == nullptr && !fs::exists(shot)) {
        GTEST_SKIP() << "the program could not draw here (no GL context)";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* data = stbi_load(shot.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr);
    const Picture picture(data, width, height);
    ASSERT_EQ(width, 1080);
    ASSERT_EQ(height, 1920);

    // The grid darkens the field under it, and each of its 15 cells shows its light outline
    // (the left edge, inside the cell) over the darker inside.
    const double inside = picture.MeanLuminance(-350, 350, -200, 200);
    const double field = picture.MeanLuminance(-350, 350, 400, 560);
    EXPECT_LT(inside, field * 0.75) << "the grid's backing is drawn";
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 3; ++row) {
            const int x = -288 + 144 * column;
            const int y = 144 - 144 * row;
            EXPECT_GT(picture.MaxLuminance(x - 72, x - 60, y),
                      Picture::Luminance(picture.At(x, y)) + 30)
                << "the outline of the cell in column " << column << ", row " << row;
        }
    }

    // Top left: the timer's ring gauge is round, and the stage label beside it is not covered.
    for (const auto& [dx, dy] : std::array<std::array<int, 2>, 4>{
             {{0, -kGaugeRing}, {-kGaugeRing, 0}, {kGaugeRing, 0}, {0, kGaugeRing}}}) {
        EXPECT_TRUE(Picture::GaugeBlue(picture.At(kGaugeX + dx, kGaugeY + dy)))
            << "the gauge ring at (" << dx << ", " << dy << ") from its centre";
    }
    for (const int dx : {-66, 66}) {
        for (const int dy : {-66, 66}) {
            EXPECT_FALSE(Picture::GaugeBlue(picture.At(kGaugeX + dx, kGaugeY + dy)))
                << "the gauge's colour reaches its box's corner (" << dx << ", " << dy
                << "): drawn as a square";
        }
    }
    EXPECT_GT(picture.Count(-385, -175, 825, 885, {255, 255, 255}, 40), 300)
        << "the white \"STAGE 1\" right of the gauge";
    EXPECT_GT(
        picture.Count(kGaugeX - 30, kGaugeX + 30, kGaugeY - 25, kGaugeY + 25, {255, 255, 255}, 40),
        100)
        << "the remaining seconds inside the gauge";

    // Bottom bar: the random-tank button is blue (free tanks), refund is gray (no selection).
    EXPECT_TRUE(Picture::Near(picture.At(-250, -800), {122, 181, 233}, 24)) << "RANDOM";
    EXPECT_TRUE(Picture::Near(picture.At(230, -800), {190, 195, 200}, 24)) << "REFUND";

    // Enemies walk down the loop's left side; no health bar shows off the path.
    EXPECT_GT(picture.Count(kPathX - 70, kPathX + 70, -400, 480, kHpRed, 30), 300)
        << "enemies with their health bars on the path";
    EXPECT_EQ(picture.Count(-300, 300, 470, 640, kHpRed, 30), 0)
        << "a health bar between the road and the top bar, off the path";

    // The loop's corners lie in the field with the whole road clear of the screen's edges and
    // the bars, and the road is drawn under them (a corner may hide under a passing enemy).
    const auto corners = WayPoints();
    ASSERT_GE(corners.size(), 4U) << "the battle scene's way points";
    int drawn = 0;
    for (const auto& [x, y] : corners) {
        EXPECT_LE(std::abs(x) + kRoadHalfWidth, 540 - kEdgeMargin) << "corner " << x << ", " << y;
        EXPECT_LE(y + kRoadHalfWidth, kFieldTop - kEdgeMargin) << "corner " << x << ", " << y;
        EXPECT_GE(y - kRoadHalfWidth, kFieldBottom + kEdgeMargin) << "corner " << x << ", " << y;
        const int cx = static_cast<int>(x);
        const int cy = static_cast<int>(y);
        const int road = picture.Count(cx - 30, cx + 30, cy - 30, cy + 30, kRoadBed, 30) +
                         picture.Count(cx - 30, cx + 30, cy - 30, cy + 30, kRoadRut, 20);
        drawn += road > 1200 ? 1 : 0;
    }
    EXPECT_GE(drawn, static_cast<int>(corners.size()) - 2) << "corners with the road drawn";
}

}  // namespace
