// Makes every generated asset: the atlases, backgrounds, sounds and fonts, from the table
// names and the fixed catalogue, into one output folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BattleRoad.h"
#include "GameNames.h"
#include "OutputFolder.h"

namespace assetgen {

struct GeneratorOptions {
    std::filesystem::path assets;  // the source asset folder (tables under CSV/)
    std::filesystem::path out;     // the build's asset folder
    std::vector<std::filesystem::path> fonts;
    int threads = 0;       // 0: one per core
    bool verbose = false;  // print each job's time
};

class AssetGenerator {
  public:
    explicit AssetGenerator(GeneratorOptions options);

    /// Generates everything; false (with the reasons printed) when anything failed.
    bool Run();

  private:
    struct Job {
        std::string name;
        std::function<bool()> run;
    };
    void AddJobs(const GameNames& names, const BattleRoad& road, OutputFolder& out,
                 std::vector<Job>& jobs) const;
    bool RunJobs(std::vector<Job>& jobs) const;

    GeneratorOptions _options;
};

}  // namespace assetgen
