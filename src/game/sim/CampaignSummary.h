// What the battles of several simulated campaigns of one profile add up to: per stage, how often
// a player arriving there wins at once, how many tries and days it takes, how often the first
// clear has three stars; per campaign, the days each chapter ends on and where the gold went.
// Printed as a Markdown table and drawn as an SVG plot.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/sim/CampaignRun.h"

class CampaignSummary {
  public:
    struct StageRow {
        int stage = 0;
        int chapter = 0;
        int arrivals = 0;   // campaigns that reached the stage
        int clears = 0;     // campaigns that cleared it
        int firstWins = 0;  // campaigns that cleared it on the first try
        int threeStarFirstClears = 0;
        double meanTries = 0;    // tries to the first clear, over the campaigns that cleared it
        double medianDay = 0;    // day (from 1) of the first clear
        double meanBattles = 0;  // battles played up to and including the first clear
    };

    /// `runs` holds the battles of each campaign in the order played.
    CampaignSummary(std::string profile, const std::vector<std::vector<CampaignRun::Battle>>& runs);

    [[nodiscard]] const std::vector<StageRow>& stages() const { return _stages; }
    /// Median day (from 1) on which the chapter's last stage was cleared; 0 when no campaign
    /// cleared it.
    [[nodiscard]] double ChapterEndDay(int chapter) const;

    /// The per-stage table and the campaign totals, in Markdown.
    void WriteTable(std::ostream& out) const;
    /// Days (line) and battles (bars) per stage as an SVG picture.
    void WritePlot(std::ostream& out) const;

  private:
    std::string _profile;
    int _runs = 0;
    std::vector<StageRow> _stages;
    std::map<int, double> _chapterEndDay;
    std::map<int, std::int64_t> _damageByKind;
    double _battles = 0;      // mean battles per campaign
    double _replays = 0;      // mean replays of cleared stages per campaign
    double _goldEarned = 0;   // mean gold paid in by battles, rewards and gifts are apart
    double _upgradeGold = 0;  // mean gold spent on upgrades
    double _finalGold = 0;
};
