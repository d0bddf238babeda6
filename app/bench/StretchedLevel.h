#pragma once
// The content for a traffic stress run: a copy of a content directory in which one level's road
// is laid end to end `copies` times (each copy shifted by the road's start-to-end offset) and its
// target moved along by the same length. The traffic generator lays its cars out over the whole
// road, so the level carries `copies` times the cars at the same density per unit of road.
// `passing-lane bench --cars N` and the game's own `--cars N` both play such a level.

#include <filesystem>
#include <string>

#include "app/DataDirectory.h"

namespace app {

/// The level a stress run stretches when none is named.
inline constexpr const char* kDefaultStressLevel = "level_1";

/// How many times `levelName`'s road is laid end to end for about `cars` traffic cars alive at the
/// level's density: a short headless drive into the level counts the cars on one road. Throws
/// RunFailure when the level cannot be driven or has no traffic to multiply.
[[nodiscard]] int RoadCopiesForCars(const std::filesystem::path& contentDir, const std::string& levelName, int cars,
                                    double frameSeconds);

class StretchedLevel {
public:
    /// Copies `contentDir` into a fresh temporary directory and stretches `levelName` there.
    /// Throws RunFailure when the level's file cannot be read or has no road to repeat.
    StretchedLevel(const std::filesystem::path& contentDir, const std::string& levelName, int copies);

    [[nodiscard]] const std::filesystem::path& ContentDir() const { return _directory.Path(); }

private:
    DataDirectory _directory{std::nullopt};
};

}  // namespace app
