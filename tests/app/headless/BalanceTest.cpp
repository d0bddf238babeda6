// `passing-lane balance` on the shipped content: a table line per level and the same in CSV.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "GameProcess.h"
#include "support/GameTestScene.h"

namespace app_tests {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Runs the balance command on the shipped content and judges it by its exit code, its printed
// table and the CSV it writes. Every test works in a scratch directory of its own, so no CSV from
// an earlier run can be mistaken for a new one. One level and one or two runs keep the simulated
// play short while still filling a complete row.
TEST(BalanceTest, PrintsALinePerLevelAndWritesTheCsv) {
    testing_support::TemporaryDirectory scratch;
    const std::filesystem::path csv = scratch.Path() / "balance.csv";
    const GameOutput output =
        RunGame({"balance", "--levels", "1", "--runs", "1", "--seed", "3", "--csv", csv.string()}, scratch.Path());
    ASSERT_EQ(output.exitCode, 0) << output.errors;
    EXPECT_THAT(output.out, HasSubstr("Balance: 1 levels, 1 runs at skill 1 (seeds 3 to 3"));
    EXPECT_THAT(output.out, HasSubstr("speed factor"));
    EXPECT_THAT(output.out, HasSubstr("  1  level_0       1/1"));
    // Standard output is not a terminal here: no progress bar in it.
    EXPECT_EQ(output.out.find('\r'), std::string::npos);

    std::istringstream lines(ReadFile(csv));
    std::string header, row, extra;
    std::getline(lines, header);
    std::getline(lines, row);
    EXPECT_THAT(header, StartsWith("position,level,runs,finished,finish_rate,median_time,crashes,overtakes,"));
    EXPECT_THAT(row, StartsWith("1,level_0,1,1,1.000,"));
    // One level gives one row, so a third read must fail; even an empty line at the end would make
    // it succeed.
    EXPECT_FALSE(std::getline(lines, extra));
}

TEST(BalanceTest, RunsSideBySideGiveTheSameReport) {
    testing_support::TemporaryDirectory scratch;
    const auto report = [&](const std::string& jobs) {
        const std::filesystem::path csv = scratch.Path() / ("jobs" + jobs + ".csv");
        const GameOutput output = RunGame(
            {"balance", "--levels", "1", "--runs", "2", "--jobs", jobs, "--csv", csv.string()}, scratch.Path());
        // EXPECT rather than ASSERT: a fatal assertion returns void, which a lambda returning a
        // string can't do.
        EXPECT_EQ(output.exitCode, 0) << output.errors;
        return output.out + ReadFile(csv);
    };
    const std::string oneAtATime = report("1");
    EXPECT_THAT(oneAtATime, HasSubstr("  1  level_0       2/2"));
    // The two calls write to different CSV paths, so equality also demands that the printed report
    // names neither the path nor the number of jobs.
    EXPECT_EQ(report("2"), oneAtATime);
}

TEST(BalanceTest, RefusesASkillOutOfRangeAndAnUnwritableCsv) {
    testing_support::TemporaryDirectory scratch;
    EXPECT_EQ(RunGame({"balance", "--skill", "1.5"}, scratch.Path()).exitCode, 2);
    const GameOutput output =
        RunGame({"balance", "--levels", "1", "--runs", "1", "--csv", (scratch.Path() / "no/such/dir.csv").string()},
                scratch.Path());
    EXPECT_EQ(output.exitCode, 2);
    EXPECT_THAT(output.errors, HasSubstr("cannot write the CSV"));
}

}  // namespace
}  // namespace app_tests
