// The simulate-campaign command: plays whole campaigns of a player profile with the real game and
// prints what they add up to (see CampaignSummary).
#pragma once

#include <ostream>
#include <string>
#include <vector>

class SimulateCampaign {
  public:
    /// Runs the command with its arguments (those after "simulate-campaign"); `self` is this
    /// program's path, used to play campaigns in parallel processes. Returns the exit status:
    /// 0, 1 when a campaign failed, 2 for bad arguments (with the usage on `err`).
    static int Main(const std::vector<std::string>& args, const std::string& self,
                    std::ostream& out, std::ostream& err);
    static std::string Usage();
};
