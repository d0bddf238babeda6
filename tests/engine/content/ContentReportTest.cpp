/*
 * Checks how ContentReport collects and prints problems. Adding a problem equal to a recorded one
 * changes nothing, and printing stops at a limit and counts what is left. The tests fill a report
 * directly, without any file or parser.
 */
#include "engine/content/ContentReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Line and column keep their defaults, and the printed text then has no position between file and
// path.
ContentProblem ProblemAt(int index) {
    return {.file = "level.json", .jsonPath = "/objects/" + std::to_string(index), .message = "expected an object"};
}

TEST(ContentReport, PrintsTheFirstProblemsAndCountsTheRest) {
    ContentReport report;
    for (int i = 0; i < 100'000; ++i) report.Add(ProblemAt(i));
    report.Add(ProblemAt(7));  // a repeat is recorded once

    EXPECT_EQ(report.Problems().size(), 100'000u);
    // With 100000 problems and a limit of 2, the last line must count 100000 - 2 = 99998.
    EXPECT_EQ(report.Format(2), "level.json: /objects/0: expected an object\n"
                                "level.json: /objects/1: expected an object\n"
                                "... and 99998 more problem(s) not shown\n");
    const std::string all = report.Format();
    // The extra line is the one that counts the problems not shown.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), static_cast<long>(ContentReport::kPrintedProblems) + 1);
}

TEST(ContentReport, ProblemsThatDifferInAnyFieldAreAllKept) {
    const ContentProblem base{.file = "a.json", .jsonPath = "/x", .message = "m", .line = 1, .column = 2};
    ContentProblem variants[] = {base, base, base, base, base, base};
    variants[0].file = "b.json";
    variants[1].jsonPath = "/y";
    variants[2].message = "n";
    variants[3].line = 2;
    variants[4].column = 3;
    // Fields that run into one another are not a repeat.
    variants[5].file = "a.json/x";
    // Joined without a separator, "a.json" with "/x" and "a.json/x" with "" are the same text, so
    // comparing joined fields would lose this one.
    variants[5].jsonPath = "";

    ContentReport report;
    report.Add(base);
    report.Add(base);
    for (const ContentProblem& variant : variants) report.Add(variant);
    // The base counts once although it is added twice, and the six variants make 7.
    EXPECT_EQ(report.Problems().size(), 7u);
}

}  // namespace
}  // namespace engine
