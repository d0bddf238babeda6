#pragma once
// The balance report: per level position of a campaign, over every run, how often the level was
// finished and how it went (median time, crashes, overtakes, speed factor, tier, reward, and the
// upgrades owned on arrival), as a table for people and as CSV for tools.

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "app/balance/PlayedLevel.h"

namespace app::balance {

struct LevelRow {
    /// 1 for the first level played.
    int position = 0;
    std::string level;
    int finished = 0;
    /// Over the runs that finished the level; 0 when none did.
    float medianTime = 0.0f;
    float crashes = 0.0f;
    float overtakes = 0.0f;
    float speedFactor = 0.0f;
    /// Tiers counted from 1; 0 for a drive that met no tier.
    float tier = 0.0f;
    float reward = 0.0f;
    /// Speed, acceleration and income levels.
    std::array<float, 3> upgradesOnArrival{};
};

class BalanceReport {
public:
    /// `levelNames`: the content's levels in play order; position i plays levelNames[i % size].
    BalanceReport(std::vector<std::string> levelNames, int levels, int runs);

    void AddRun(const std::vector<PlayedLevel>& played);
    [[nodiscard]] std::vector<LevelRow> Rows() const;
    [[nodiscard]] int Runs() const { return _runs; }

    /// The positions breaking the difficulty rule: position i is harder than position i + 2 when
    /// fewer runs finished it or, as many having finished both, its mean speed factor is lower.
    /// The tutorial at position 1 keeps its own pace (it stops to teach) and is left out.
    [[nodiscard]] std::vector<int> HarderThanTheLevelAfterNext() const;

    void PrintTable(std::ostream& out) const;
    /// One line on the difficulty rule when the report covers enough levels to judge it: that it
    /// holds, or which levels break it.
    void PrintDifficultyRule(std::ostream& out) const;
    void WriteCsv(std::ostream& out) const;

private:
    std::vector<std::string> _levelNames;
    int _runs;
    /// Per position, the levels the runs finished there.
    std::vector<std::vector<PlayedLevel>> _byPosition;
};

}  // namespace app::balance
