// Adding up simulated campaigns.
#include "game/sim/CampaignSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Reduces the battle lists of several campaigns to one row per stage and a set of means per
// campaign. The constructor does the reckoning: it walks each run once in the order played,
// collects samples per stage, and then condenses them with the two averaging helpers. WriteTable,
// WritePlot and ChapterEndDay are const and read only those stored results, so they can be called
// in whatever order suits. Stage rows come out in ascending stage number, and the plot relies on
// that order to find its width.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // An even count has no single middle value, so the two around the centre are averaged: 3, 5,
    // 9, 10 gives (5 + 9) / 2 = 7.
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Gives 0 for an empty list rather than dividing by zero, so a 0 can also mean that there were no
// samples. WriteTable looks at the clear count to tell the two apart.
double Mean(const std::vector<double>& values) {
    if (values.empty()) {
        return 0;
    }
    double sum = 0;
    for (const double v : values) {
        sum += v;
    }
    return sum / static_cast<double>(values.size());
}

// Formats with a fixed number of decimals, which stream output would not do by default;
// Fixed(2.25, 1) keeps one digit after the point and Fixed(3, 1) gives 3.0.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Rounds to a whole per cent, so 1 of 3 gives "33 %". The 100.0 makes the division a
// floating-point one, and a whole of zero gives a dash instead of a division by zero.
std::string Percent(int part, int whole) {
    return whole > 0 ? std::to_string(static_cast<int>(std::lround(100.0 * part / whole))) + " %"
                     : "-";
}

}  // namespace

// Works in two passes, because averages need the complete samples: first each battle is sorted
// into its stage and its run's totals, then the samples become rows and means.
CampaignSummary::CampaignSummary(std::string profile,
                                 const std::vector<std::vector<CampaignRun::Battle>>& runs)
    : _profile(std::move(profile)), _runs(static_cast<int>(runs.size())) {
    // Samples for one stage over all runs. The three vectors grow together, one entry for each win
    // that is not a replay, so their common size is the number of clears.
    struct Gathered {
        int chapter = 0;
        int arrivals = 0;
        int firstWins = 0;
        int threeStars = 0;
        std::vector<double> tries;
        std::vector<double> days;
        std::vector<double> battles;
    };
    // Keyed by stage number, so that walking it later yields the rows in ascending order whatever
    // stages the runs reached.
    std::map<int, Gathered> byStage;
    std::map<int, std::vector<double>> chapterDays;
    std::vector<double> battles;
    std::vector<double> replayed;
    std::vector<double> earned;
    std::vector<double> upgrades;
    std::vector<double> finalGold;
    for (const auto& run : runs) {
        std::map<int, int> lastStageDay;  // chapter -> day its last cleared stage was cleared
        std::map<int, int> lastStage;
        double runEarned = 0;
        double replays = 0;
        double runUpgrades = 0;
        int played = 0;
        for (const CampaignRun::Battle& battle : run) {
            // Counted before replays are set aside, so the battles needed to reach a clear include
            // the replays fought on the way. Two first tries, one replay and then a winning battle
            // record 4.
            ++played;
            runEarned += static_cast<double>(battle.goldEarned);
            runUpgrades += static_cast<double>(battle.upgradeGold);
            // A replay counts towards the run's battles, gold and replays, but the continue keeps
            // it out of the stage figures and the damage by kind. Otherwise a stage cleared once
            // would gain further clears.
            if (battle.replay) {
                replays += 1;
                continue;
            }
            Gathered& stage = byStage[battle.stage];
            stage.chapter = battle.chapter;
            // Attempts are numbered from 1 within a campaign, so the first try marks the arrival,
            // and a win on it is a win at once. Later tries leave both counters alone.
            if (battle.attempt == 1) {
                ++stage.arrivals;
                stage.firstWins += battle.win ? 1 : 0;
            }
            if (battle.win) {
                stage.tries.push_back(battle.attempt);
                // Battles number their days from 0 while the report counts from 1, so a clear on
                // day 0 is shown as day 1.
                stage.days.push_back(battle.day + 1);
                stage.battles.push_back(played);
                stage.threeStars += battle.stars == 3 ? 1 : 0;
                if (battle.stage > lastStage[battle.chapter]) {
                    lastStage[battle.chapter] = battle.stage;
                    lastStageDay[battle.chapter] = battle.day + 1;
                }
            }
            // Damage is summed over the runs, not averaged, since WriteTable only needs each
            // kind's share of the total. The at() calls throw when an entry lacks its kind or
            // damage.
            for (const auto& kind : battle.tanks) {
                _damageByKind[kind.at("kind").get<int>()] += kind.at("damage").get<std::int64_t>();
            }
        }
        for (const auto& [chapter, day] : lastStageDay) {
            chapterDays[chapter].push_back(day);
        }
        battles.push_back(played);
        replayed.push_back(replays);
        earned.push_back(runEarned);
        upgrades.push_back(runUpgrades);
        // Saved gold is a running balance, unlike the earned and spent sums, so the last battle's
        // value is the final one. A run without battles has no last element and counts as 0.
        finalGold.push_back(run.empty() ? 0 : static_cast<double>(run.back().gold));
    }
    // A chapter counts as ended when its highest stage seen in any campaign was cleared.
    std::map<int, int> chapterLast;
    for (const auto& [stage, gathered] : byStage) {
        chapterLast[gathered.chapter] = std::max(chapterLast[gathered.chapter], stage);
    }
    for (const auto& [chapter, last] : chapterLast) {
        const Gathered& g = byStage[last];
        // The days list has one entry per clear, so this holds only when every campaign cleared
        // the stage. With 4 runs and 3 clears the chapter gets no end day, because a median over
        // the faster runs alone would look too early.
        if (static_cast<int>(g.days.size()) == _runs) {
            _chapterEndDay[chapter] = Median(g.days);
        }
    }
    for (const auto& [number, g] : byStage) {
        StageRow row;
        row.stage = number;
        row.chapter = g.chapter;
        row.arrivals = g.arrivals;
        // Battles that are not replays and were lost leave no entry in tries, so its size counts
        // clears. A stage that was reached but not cleared still gets a row, with zero clears and
        // zero averages.
        row.clears = static_cast<int>(g.tries.size());
        row.firstWins = g.firstWins;
        row.threeStarFirstClears = g.threeStars;
        row.meanTries = Mean(g.tries);
        row.medianDay = Median(g.days);
        row.meanBattles = Mean(g.battles);
        _stages.push_back(row);
    }
    // These means divide by the number of runs, including runs without battles, which contribute
    // zeros.
    _battles = Mean(battles);
    _replays = Mean(replayed);
    _goldEarned = Mean(earned);
    _upgradeGold = Mean(upgrades);
    _finalGold = Mean(finalGold);
}

// Looks up without inserting, so asking for an unknown chapter leaves the map as it was. Since
// real end days start at 1, a result of 0 can only mean that no end day was recorded.
double CampaignSummary::ChapterEndDay(int chapter) const {
    const auto found = _chapterEndDay.find(chapter);
    return found != _chapterEndDay.end() ? found->second : 0;
}

// The win on arrival is a share of the campaigns that reached the stage, the three-star figure a
// share of those that cleared it. Columns that need a clear show a dash when there was none.
void CampaignSummary::WriteTable(std::ostream& out) const {
    out << "Profile " << _profile << ", " << _runs << " campaign(s)\n\n";
    out << "| stage | chapter | reached | win on arrival | tries to clear | 3 stars on first clear "
           "| day cleared | battles so far |\n";
    out << "|---|---|---|---|---|---|---|---|\n";
    for (const StageRow& row : _stages) {
        out << "| " << row.stage << " | " << row.chapter << " | " << row.arrivals << " | "
            << Percent(row.firstWins, row.arrivals) << " | "
            << (row.clears > 0 ? Fixed(row.meanTries, 1) : "-") << " | "
            << Percent(row.threeStarFirstClears, row.clears) << " | "
            << (row.clears > 0 ? Fixed(row.medianDay, 1) : "-") << " | "
            << (row.clears > 0 ? Fixed(row.meanBattles, 1) : "-") << " |\n";
    }
    out << "\n";
    for (const auto& [chapter, day] : _chapterEndDay) {
        out << "- chapter " << chapter << " ends on day " << Fixed(day, 1) << " (median)\n";
    }
    // Stage figures over every campaign: first clears with three stars, and the stages that a
    // campaign arriving at them wins less than one time in five.
    int clears = 0;
    int threeStars = 0;
    std::string hard;
    for (const StageRow& row : _stages) {
        clears += row.clears;
        threeStars += row.threeStarFirstClears;
        // Compares in whole numbers, avoiding a division: 1 win in 5 arrivals gives 5 < 5, so the
        // stage is not listed, while 1 in 6 gives 5 < 6 and is.
        if (row.arrivals > 0 && row.firstWins * 5 < row.arrivals) {
            hard += (hard.empty() ? "" : ", ") + std::to_string(row.stage);
        }
    }
    out << "- first clears with three stars: " << Percent(threeStars, clears) << "\n";
    out << "- stages won on arrival less than 20 % of the time: " << (hard.empty() ? "none" : hard)
        << "\n";
    out << "- battles per campaign: " << Fixed(_battles, 1) << ", of which replays of cleared "
        << "stages (for a three-star tank, or farming after three losses): " << Fixed(_replays, 1)
        << "\n";
    out << "- gold from battles and their rewards: " << Fixed(_goldEarned, 0)
        << "; spent on upgrades: " << Fixed(_upgradeGold, 0)
        << "; saved at the end: " << Fixed(_finalGold, 0) << " (means per campaign)\n";
    // The total is needed before the first share can be printed, hence two walks over the map.
    // Without damage each share prints as 0.0.
    std::int64_t total = 0;
    for (const auto& [kind, damage] : _damageByKind) {
        total += damage;
    }
    out << "- share of the damage by tank kind:";
    for (const auto& [kind, damage] : _damageByKind) {
        out << " " << kind << ": "
            << Fixed(
                   total > 0 ? 100.0 * static_cast<double>(damage) / static_cast<double>(total) : 0,
                   1)
            << " %;";
    }
    out << "\n";
}

// Draws bars and line over a shared horizontal stage axis but with separate vertical scales, each
// stretched so that its own largest value touches the top of the plot area.
void CampaignSummary::WritePlot(std::ostream& out) const {
    constexpr double kWidth = 960;
    constexpr double kHeight = 420;
    constexpr double kLeft = 60;
    constexpr double kRight = 60;
    constexpr double kTop = 40;
    constexpr double kBottom = 50;
    // The last row has the highest stage number. The fallback of 1 keeps the slot width below from
    // dividing by zero when there are no rows.
    const int stages = _stages.empty() ? 1 : _stages.back().stage;
    // Starting both maxima at 1 keeps the scale functions from dividing by zero when nothing was
    // cleared.
    double maxDay = 1;
    double maxTries = 1;
    for (const StageRow& row : _stages) {
        maxDay = std::max(maxDay, row.medianDay);
        maxTries = std::max(maxTries, row.meanTries);
    }
    const double plotW = kWidth - kLeft - kRight;
    const double plotH = kHeight - kTop - kBottom;
    const double slot = plotW / stages;
    // Half a slot is taken off to centre a stage in its slot: with 60 stages a slot is 840 / 60 =
    // 14 wide, and stage 1 sits at 60 + 7 = 67.
    const auto x = [&](int stage) { return kLeft + (stage - 0.5) * slot; };
    // SVG's y grows downwards, so the fraction is subtracted from 1: day 0 lands on the baseline
    // at 370 and the largest day at 40.
    const auto yDay = [&](double day) { return kTop + plotH * (1 - day / maxDay); };
    const auto yTries = [&](double tries) { return kTop + plotH * (1 - tries / maxTries); };
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
        << kHeight << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out << "<text x=\"" << kLeft << "\" y=\"24\" font-size=\"15\">" << _profile
        << ": day of first clear (line, left) and tries to clear (bars, right) per stage</text>\n";
    for (const StageRow& row : _stages) {
        // The averages of an uncleared stage are 0 for want of samples. Its slot stays empty, and
        // the line below leaves it out too, joining its neighbours directly.
        if (row.clears == 0) {
            continue;
        }
        const double top = yTries(row.meanTries);
        // A bar fills 70 % of its slot, so starting 35 % left of the centre keeps it centred.
        out << "<rect x=\"" << Fixed(x(row.stage) - slot * 0.35, 1) << "\" y=\"" << Fixed(top, 1)
            << "\" width=\"" << Fixed(slot * 0.7, 1) << "\" height=\""
            << Fixed(kTop + plotH - top, 1) << "\" fill=\"#9BC4E2\"/>\n";
    }
    out << "<polyline fill=\"none\" stroke=\"#C0392B\" stroke-width=\"2\" points=\"";
    for (const StageRow& row : _stages) {
        if (row.clears > 0) {
            out << Fixed(x(row.stage), 1) << "," << Fixed(yDay(row.medianDay), 1) << " ";
        }
    }
    out << "\"/>\n";
    out << "<line x1=\"" << kLeft << "\" y1=\"" << kTop + plotH << "\" x2=\"" << kLeft + plotW
        << "\" y2=\"" << kTop + plotH << "\" stroke=\"black\"/>\n";
    for (int stage = 1; stage <= stages; ++stage) {
        if (stage == 1 || stage % 5 == 0) {
            out << "<text x=\"" << Fixed(x(stage), 1) << "\" y=\"" << kTop + plotH + 16
                << "\" text-anchor=\"middle\">" << stage << "</text>\n";
        }
    }
    // Five labels per axis at equal fractions of each maximum. Both scales are linear from 0, so
    // left and right labels share a height: a largest day of 8 gives 0, 2, 4, 6 and 8.
    for (int i = 0; i <= 4; ++i) {
        const double day = maxDay * i / 4;
        const double tries = maxTries * i / 4;
        out << "<text x=\"" << kLeft - 6 << "\" y=\"" << Fixed(yDay(day) + 4, 1)
            << "\" text-anchor=\"end\" fill=\"#C0392B\">" << Fixed(day, 1) << "</text>\n";
        out << "<text x=\"" << kLeft + plotW + 6 << "\" y=\"" << Fixed(yTries(tries) + 4, 1)
            << "\" fill=\"#2E6DA4\">" << Fixed(tries, 1) << "</text>\n";
    }
    out << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kHeight - 12
        << "\" text-anchor=\"middle\">stage</text>\n";
    out << "</svg>\n";
}
