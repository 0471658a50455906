// The generator's plan: one job per output file or atlas, run on a few threads, the slowest
// first. Jobs share nothing but the output folder (which locks), and each draws with its own
// fixed seeds, so the bytes do not depend on how the jobs are spread over the threads.
#include "AssetGenerator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "AtlasBuilder.h"
#include "BackgroundArt.h"
#include "Catalog.h"
#include "EffectArt.h"
#include "GuideArt.h"
#include "MonsterArt.h"
#include "MusicArt.h"
#include "RankArt.h"
#include "SoundArt.h"
#include "TankArt.h"
#include "TitleArt.h"
#include "UiArt.h"
#include "WorldRoads.h"

namespace assetgen {

// Turns the game's tables into a list of closures and runs them on a small pool of threads. Run
// reads the names and the road, AddJobs builds the whole list, RunJobs works through it, and the
// output folder is finished last. The jobs hold references to the names, the road and the folder,
// which live in Run, so they must outlast RunJobs. Failures travel back as bools and end up as
// Run's result.
AssetGenerator::AssetGenerator(GeneratorOptions options) : _options(std::move(options)) {}

// Draws no picture itself: each entry is a closure that draws and writes when a thread calls it.
// RunJobs takes entries in list order, so a slow job added late can leave one thread working alone
// at the end.
void AssetGenerator::AddJobs(const GameNames& names, const BattleRoad& road, OutputFolder& out,
                             std::vector<Job>& jobs) const {
    // The name only labels the job in the verbose log; the output path is captured separately
    // inside run.
    const auto add = [&jobs](std::string name, std::function<bool()> run) {
        jobs.push_back({std::move(name), std::move(run)});
    };
    // Jobs capture png and wav by copy, because these lambdas are locals that are gone when the
    // jobs run. The copies still refer to the caller's folder.
    const auto png = [&out](const std::string& path, const Image& image) {
        return out.WritePng(path + ".png", image);
    };
    const auto wav = [&out](const std::string& path, const SoundBuffer& sound) {
        return out.WriteBytes(path + ".wav", sound.ToWav());
    };

    // World map pages: the base and the sky at the ends are the largest pictures.
    // The stage pages repeat the page template's layout groups; the road follows them.
    const std::vector<std::vector<Vec2>> roads = ReadWorldRoads(_options.assets);
    // Chapters count from 1, so a row with index 0, or a page past the end of the list, gives
    // chapter 1.
    const auto chapterOf = [&names](std::size_t page) {
        return page < names.worldPages.size() ? std::max(names.worldPages[page].index, 1) : 1;
    };
    // Each page's road, the base's up its middle and the stage pages' through their slots,
    // runs on into its neighbours' (the sky has none).
    std::vector<RoadPage> roadPages;
    // One entry per world page, at the same index. The list must be complete before the next loop,
    // since RoadAcross gets all of it to join a page's road to those beside it.
    for (std::size_t page = 0; page < names.worldPages.size(); ++page) {
        const WorldPage& row = names.worldPages[page];
        const bool first = page == 0;
        const bool last = page + 1 == names.worldPages.size();
        if (row.endmap && first) {
            roadPages.push_back({BackgroundArt::BaseRoad(), BackgroundArt::kEndPageHeight});
        } else if (row.endmap && last) {
            roadPages.push_back({{}, BackgroundArt::kEndPageHeight});
        } else {
            // Stage page 1 takes the first road and the roads then repeat: with three of them,
            // page 4 takes (4 - 1) % 3 = 0 again. With no roads read, a straight line up the
            // middle stands in.
            std::vector<Vec2> slots = roads.empty() ? std::vector<Vec2>{{0, -1300}, {0, 1300}}
                                                    : roads[(page - 1) % roads.size()];
            roadPages.push_back({std::move(slots), BackgroundArt::kPageHeight * 2.0f});
        }
    }
    for (std::size_t page = 0; page < names.worldPages.size(); ++page) {
        const WorldPage row = names.worldPages[page];
        const bool first = page == 0;
        const bool last = page + 1 == names.worldPages.size();
        const std::string path = catalog::WorldPageBackground(static_cast<int>(page));
        const std::vector<Vec2> pageRoad = RoadAcross(roadPages, page);
        // The chapters on either side of this page. With row indexes 0 (base), 1, 2 and 0 (sky),
        // page 2 gets below 1 and above 2: the next page is an end page, so it keeps its own
        // chapter. The sky page gets below 2.
        const int below = first ? chapterOf(page) : chapterOf(page - 1);
        const int above =
            last || names.worldPages[page + 1].endmap ? chapterOf(page) : chapterOf(page + 1);
        // Everything from this loop is captured by copy, as the locals end with each pass, long
        // before the job runs.
        add(path, [png, path, row, first, last, pageRoad, below, above] {
            // Pages without stages at the ends of the map are the base and the open sky.
            return png(path, row.endmap && first ? BackgroundArt::BasePage(pageRoad)
                             : row.endmap && last
                                 ? BackgroundArt::SkyPage(below)
                                 : BackgroundArt::WorldPage(std::max(row.index, 1), pageRoad, below,
                                                            above));
        });
    }
    // The guide's pictures, one per page.
    for (int page = 1; page <= GuideArt::kPages; ++page) {
        const std::string path = "Guide/guide_" + std::to_string(page);
        add(path, [png, path, page] { return png(path, GuideArt::Page(page)); });
    }
    // The captured name is a view, so the job copies no characters and relies on the catalogue's
    // text staying in place.
    for (const std::string_view name : catalog::kMusic) {
        const std::string path = catalog::Music(name);
        add(path, [wav, path, name] { return wav(path, MusicArt::Track(name)); });
    }

    // In the atlas jobs, ok && skips further drawing after the first failed Add, and the atlas is
    // written only if every sprite went in. The job then returns false, which fails the run.
    add("TanksAtlas", [&names, &out] {
        AtlasBuilder atlas{std::string(catalog::kTanksAtlas)};
        bool ok = true;
        for (const TankKind& kind : names.tanks) {
            for (const catalog::Facing& facing : catalog::kTankFacings) {
                ok = ok && atlas.Add(catalog::TankSprite(kind.name, facing.name),
                                     TankArt::Draw(kind.name, facing.turnDeg));
            }
        }
        // Runs after all facings are in, so Has also sees those names. Two kinds sharing a picture
        // name get the first kind's picture; without the check, Add would refuse the second and
        // fail the atlas.
        for (const TankKind& kind : names.tanks) {
            // A table picture name of its own shows the kind as a new tank does.
            if (!kind.imageStr.empty() && !atlas.Has(kind.imageStr)) {
                ok = ok && atlas.Add(kind.imageStr, TankArt::Draw(kind.name, 180.0f));
            }
        }
        for (int level = 2; level <= RankArt::kLevels; ++level) {  // level 1 is the bare tank
            ok = ok && atlas.Add(RankArt::FrameName(level), RankArt::Frame(level)) &&
                 atlas.Add(RankArt::MarksName(level), RankArt::Marks(level));
        }
        return ok && atlas.Write(out);
    });
    for (const auto& [chapterKey, monsterList] : names.monstersByChapter) {
        // Plain variables because C++17 lambdas cannot capture structured bindings. The chapter is
        // copied into the job, while monsters stays a reference into names.
        const int chapter = chapterKey;
        const std::vector<int>& monsters = monsterList;
        add(catalog::MonstersAtlas(chapter), [&names, &out, chapter, &monsters] {
            AtlasBuilder atlas(catalog::MonstersAtlas(chapter));
            bool ok = true;
            for (const int index : monsters) {
                const MonsterKind* monster = names.Monster(index);
                for (const std::string_view facing : catalog::kMonsterFacings) {
                    // Sprite names count frames from 1 and the drawing code from 0, so frame 1 is
                    // drawn as 0.
                    for (int frame = 1; frame <= catalog::kWalkFrames; ++frame) {
                        ok = ok && atlas.Add(catalog::MonsterSprite(monster->name, facing, frame),
                                             MonsterArt::Draw(monster->name, monster->flying,
                                                              facing, frame - 1));
                    }
                }
            }
            // The ghost goes into every chapter's atlas under the same names; Add refuses
            // duplicates only within one atlas.
            for (int frame = 1; frame <= catalog::kWalkFrames; ++frame) {
                ok = ok && atlas.Add(catalog::MonsterSprite(catalog::kGhostName, "front", frame),
                                     MonsterArt::Ghost(frame - 1));
            }
            return ok && atlas.Write(out);
        });
        // One job per background, rather than one per chapter, lets the threads share a chapter's
        // pictures.
        for (int k = 1; k <= catalog::kStageBackgrounds; ++k) {
            const std::string path = catalog::StageBackground(chapter, k);
            add(path, [png, path, chapter, k, &road] {
                return png(path, BackgroundArt::Stage(chapter, k, road));
            });
        }
    }
    // The title screen: its backdrop, badge, START button and loading bar.
    add("Intro/background",
        [png, &road] { return png("Intro/background", TitleArt::Background(road)); });
    add("Intro/logo", [png] { return png("Intro/logo", TitleArt::Logo()); });
    add("Intro/start", [png] { return png("Intro/start", TitleArt::StartButton()); });
    add("Intro/bar", [png] { return png("Intro/bar", TitleArt::BarFrame()); });
    add("Intro/bar_fill", [png] { return png("Intro/bar_fill", TitleArt::BarFill()); });
    add("CommonUIAtlas", [&names, &out] {
        AtlasBuilder atlas{std::string(catalog::kCommonUiAtlas)};
        bool ok = true;
        for (const std::string& name : catalog::CommonUiSprites()) {
            ok = ok && atlas.Add(name, UiArt::Sprite(name));
        }
        // Icons are named by the kind's index but drawn from its name. Bullets work the same way,
        // while explosions use the name for both.
        for (const TankKind& kind : names.tanks) {
            ok = ok && atlas.Add(catalog::PieceIcon(kind.index), UiArt::PieceIcon(kind.name));
        }
        return ok && atlas.Write(out);
    });
    add("Effects", [&names, &out] {
        AtlasBuilder atlas{std::string(catalog::kEffectsAtlas)};
        bool ok = true;
        for (const std::string& name : catalog::EffectSprites()) {
            ok = ok && atlas.Add(name, EffectArt::Effect(name));
        }
        for (const TankKind& kind : names.tanks) {
            ok = ok &&
                 atlas.Add(catalog::ExplosionSprite(kind.name), EffectArt::Explosion(kind.name));
        }
        return ok && atlas.Write(out);
    });
    add("Bullets", [&names, &out] {
        AtlasBuilder atlas{std::string(catalog::kBulletsAtlas)};
        bool ok = true;
        for (const TankKind& kind : names.tanks) {
            ok = ok && atlas.Add(catalog::BulletSprite(kind.index), EffectArt::Bullet(kind.name));
        }
        return ok && atlas.Write(out);
    });

    add(std::string(catalog::kWindSound),
        [wav] { return wav(std::string(catalog::kWindSound), SoundArt::SpookyWind()); });
    // The job keeps its own copy of the sound's name, so it does not depend on the list returned
    // here.
    for (const std::string& sound : names.TankSoundNames()) {
        const std::string path = catalog::TankSound(sound);
        add(path, [wav, path, sound] { return wav(path, SoundArt::Tank(sound)); });
    }
    for (const std::string_view name : catalog::kInterfaceSounds) {
        const std::string path = catalog::InterfaceSound(name);
        add(path, [wav, path, name] { return wav(path, SoundArt::Interface(name)); });
    }
    // Only the file name is kept, so fonts/a/Sans.ttf lands directly in the font folder as
    // Sans.ttf. Fonts from different folders therefore need different file names.
    for (const std::filesystem::path& font : _options.fonts) {
        const std::string path = std::string(catalog::kFontFolder) + "/" + font.filename().string();
        add(path, [&out, path, font] { return out.CopyFile(path, font); });
    }
}

// Runs every job once and returns true only if all succeeded. The list must not change meanwhile,
// as the threads index into it without a lock.
bool AssetGenerator::RunJobs(std::vector<Job>& jobs) const {
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Never more threads than jobs: 8 asked for with 3 jobs gives 3. The inner max keeps the upper
    // bound at 1 for an empty list, since clamp needs its bounds in order.
    const unsigned count =
        std::clamp<unsigned>(_options.threads > 0 ? static_cast<unsigned>(_options.threads) : cores,
                             1u, static_cast<unsigned>(std::max<std::size_t>(jobs.size(), 1)));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    const auto work = [&] {
        // The atomic increment hands each index to one thread only. Each thread stops at its first
        // index past the end.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const auto start = std::chrono::steady_clock::now();
            // A failure does not stop the others, so one run can report several problems. The flag
            // only ever goes to false, so the order of finishing does not matter.
            if (!jobs[i].run()) {
                ok = false;
            }
            if (_options.verbose) {
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                // Joined into one string first, so that other threads' output does not land
                // between its pieces.
                std::cerr << "assetgen: " + jobs[i].name + ": " + std::to_string(took.count()) +
                                 " s\n";
            }
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: a count of 4 starts three threads, and a
    // count of 1 none.
    for (unsigned t = 1; t < count; ++t) {
        threads.emplace_back(work);
    }
    work();
    // The threads use next, ok and jobs by reference, so all must end before this function
    // returns; ok is final only then.
    for (std::thread& t : threads) {
        t.join();
    }
    return ok;
}

bool AssetGenerator::Run() {
    const std::optional<GameNames> names = GameNames::Read(_options.assets);
    const std::optional<BattleRoad> road = BattleRoad::Read(_options.assets);
    // Returns before the output folder object is made, so unreadable tables lead to no jobs and no
    // output.
    if (!names || !road) {
        return false;
    }
    OutputFolder out(_options.out);
    std::vector<Job> jobs;
    AddJobs(*names, *road, out, jobs);
    const bool jobsOk = RunJobs(jobs);
    // Called after RunJobs has joined its threads, and even when a job failed. Its result is
    // stored first so that the test below cannot skip the call.
    const bool finished = out.Finish();
    if (!jobsOk || !finished) {
        std::cerr << "assetgen: generation failed; see the messages above\n";
        return false;
    }
    return true;
}

}  // namespace assetgen
