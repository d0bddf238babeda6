/*
 * Works out how many times a level's road must repeat to carry a wanted number of cars, and writes
 * such a level. RoadCopiesForCars drives the unchanged level to count its cars; the StretchedLevel
 * constructor takes a number of copies, duplicates the content directory and rewrites one level
 * file in the duplicate. The content it was given is only read, and players of the stretched level
 * use ContentDir() instead.
 */
#include "app/bench/StretchedLevel.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/RunFailure.h"
#include "app/bench/LevelDrive.h"

namespace app {
namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw RunFailure{ExitCode::BadInput, file.string() + ": cannot read the level; check the level name"};
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw RunFailure{ExitCode::BadInput, file.string() + ": malformed JSON: " + error.what()};
    }
}

// The road's anchors laid end to end: each copy after the first starts where the last ended.
nlohmann::json RepeatedAnchors(const nlohmann::json& anchors, int copies, double& copyLength) {
    // There must be at least one anchor here; the constructor has already turned away roads with
    // fewer than two.
    const nlohmann::json& first = anchors.front().at("position");
    const nlohmann::json& last = anchors.back().at("position");
    double offset[3];
    for (std::size_t axis = 0; axis < 3; ++axis) {
        offset[axis] = last.at(axis).get<double>() - first.at(axis).get<double>();
    }
    // A road from (0, 0, 0) to (30, 0, 40) has the offset (30, 0, 40) and a copyLength of 50.
    copyLength = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);

    nlohmann::json repeated = anchors;
    for (int copy = 1; copy < copies; ++copy) {
        // Starts at 1 because a copy's first anchor would fall on the last anchor of the copy
        // before: 4 anchors laid 3 times give 4 + 3 + 3 = 10, with no doubled points.
        for (std::size_t i = 1; i < anchors.size(); ++i) {
            nlohmann::json anchor = anchors[i];
            nlohmann::json& position = anchor.at("position");
            for (std::size_t axis = 0; axis < 3; ++axis) {
                // Each copy is shifted from the original position by a multiple of the offset, so
                // copy 2 of an anchor at 10 with an offset of 30 lies at 70.
                position[axis] = position[axis].get<double>() + offset[axis] * copy;
            }
            repeated.push_back(std::move(anchor));
        }
    }
    return repeated;
}

}  // namespace

int RoadCopiesForCars(const std::filesystem::path& contentDir, const std::string& levelName, int cars,
                      double frameSeconds) {
    LevelDrive standard(contentDir, levelName, frameSeconds);
    // At least one frame runs before the state is asked for, and the cars are counted at the first
    // frame that drives.
    do {
        standard.RunFrame();
    } while (!standard.Driving());
    const int carsOnOneRoad = standard.CarsAlive();
    // Besides explaining the problem, this keeps the division below from dividing by zero.
    if (carsOnOneRoad == 0) {
        throw RunFailure{ExitCode::BadInput, "--cars: level " + levelName + " has no traffic to multiply"};
    }
    // Rounded to the nearest whole copy: 100 cars at 30 a road is 3.33, so 3 copies and about 90
    // cars. 10 cars would round to 0 and are raised to one road, which then carries more than
    // asked for.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(cars) / carsOnOneRoad)));
}

StretchedLevel::StretchedLevel(const std::filesystem::path& contentDir, const std::string& levelName, int copies) {
    std::filesystem::copy(contentDir, ContentDir(), std::filesystem::copy_options::recursive);
    const std::filesystem::path levelFile = ContentDir() / "levels" / (levelName + ".json");
    nlohmann::json level = ReadJson(levelFile);
    try {
        nlohmann::json& anchors = level.at("road").at("anchors");
        if (anchors.size() < 2) {
            throw RunFailure{ExitCode::BadInput, levelFile.string() + ": the road needs two anchors to repeat"};
        }
        double copyLength = 0.0;
        // The function returns a new array, so the one it reads from can be overwritten with it.
        // It also sets copyLength for the target: with a length of 50 and 3 copies, a target of 45
        // moves to 145.
        anchors = RepeatedAnchors(anchors, copies, copyLength);
        // The straight start-to-end offset never exceeds a copy's length along the curves, so the
        // target stays on the road, as far before its end as before.
        level["targetDistance"] = level.at("targetDistance").get<double>() + copyLength * (copies - 1);
    } catch (const nlohmann::json::exception& error) {
        throw RunFailure{ExitCode::BadInput, levelFile.string() + ": cannot stretch the road: " + error.what()};
    }
    std::ofstream out(levelFile, std::ios::trunc);
    out << level.dump(2);
    if (!out) {
        throw RunFailure{ExitCode::Failure,
                         levelFile.string() + ": cannot write the stretched level; check the free space in the temporary directory"};
    }
}

}  // namespace app
