// The balance report's sums: per level position, the runs that finished it, the median of their
// times, the means of the rest; a position no run reached is named from the content's list.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/balance/BalanceReport.h"

namespace app_tests {
namespace {

using app::balance::BalanceReport;
using app::balance::LevelRow;
using app::balance::PlayedLevel;

PlayedLevel Played(const std::string& level, float moveTime, int tierIndex, int crashes, int speedUpgrade = 1) {
    PlayedLevel played;
    played.result.level = level;
    played.result.moveTime = moveTime;
    played.result.speedFactor = 0.5f;
    played.result.tierIndex = tierIndex;
    played.result.reward = 100;
    played.result.crashes = crashes;
    played.upgradesOnArrival = {speedUpgrade, 1, 1};
    return played;
}

TEST(BalanceReport, SumsEachPositionOverTheRunsThatFinishedIt) {
    BalanceReport report({"tutorial", "hills"}, 3, 4);
    report.AddRun({Played("tutorial", 20.0f, 3, 0), Played("hills", 50.0f, 2, 1, 2)});
    report.AddRun({Played("tutorial", 30.0f, 3, 1), Played("hills", 40.0f, -1, 3, 3)});
    report.AddRun({Played("tutorial", 25.0f, 2, 2)});
    report.AddRun({Played("tutorial", 10.0f, 1, 1)});

    const std::vector<LevelRow> rows = report.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].finished, 4);
    EXPECT_FLOAT_EQ(rows[0].medianTime, 22.5f);
    EXPECT_FLOAT_EQ(rows[0].crashes, 1.0f);
    EXPECT_FLOAT_EQ(rows[0].tier, 3.25f);

    EXPECT_EQ(rows[1].level, "hills");
    EXPECT_EQ(rows[1].finished, 2);
    EXPECT_FLOAT_EQ(rows[1].medianTime, 45.0f);
    EXPECT_FLOAT_EQ(rows[1].tier, 1.5f) << "a drive that met no tier counts as tier 0";
    EXPECT_FLOAT_EQ(rows[1].upgradesOnArrival[0], 2.5f);

    // Nobody got to the third level, which is the first of the list again.
    EXPECT_EQ(rows[2].level, "tutorial");
    EXPECT_EQ(rows[2].finished, 0);
    EXPECT_FLOAT_EQ(rows[2].medianTime, 0.0f);

    std::ostringstream csv;
    report.WriteCsv(csv);
    std::istringstream lines(csv.str());
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_EQ(first, "1,tutorial,4,4,1.000,22.50,1.000,0.000,0.5000,3.250,100.0,1.00,1.00,1.00");
}

TEST(BalanceReport, NamesEachLevelHarderThanTheOneAfterNextLeavingOutTheTutorial) {
    // By position: the tutorial, then speed factors that fall but for a rise at position 5, and
    // a last level that one run did not finish.
    const std::vector<float> speedFactors{0.2f, 0.7f, 0.68f, 0.66f, 0.72f, 0.6f, 0.62f};
    BalanceReport report({"a", "b", "c", "d", "e", "f", "g"}, 7, 2);
    for (int run = 0; run < 2; ++run) {
        std::vector<PlayedLevel> played;
        for (std::size_t i = 0; i < speedFactors.size() - static_cast<std::size_t>(run); ++i) {
            played.push_back(Played(std::string(1, static_cast<char>('a' + i)), 30.0f, 3, 0));
            played.back().result.speedFactor = speedFactors[i];
        }
        report.AddRun(played);
    }
    EXPECT_EQ(report.HarderThanTheLevelAfterNext(), (std::vector<int>{3}))
        << "c is harder than e; the tutorial is left out; e finished more often than g";

    std::ostringstream out;
    report.PrintDifficultyRule(out);
    EXPECT_EQ(out.str(),
              "Difficulty: c (#3, 2 finished, speed factor 0.680) is harder than the level after next, e (#5, 2 "
              "finished, speed factor 0.720).\n");
}

}  // namespace
}  // namespace app_tests
