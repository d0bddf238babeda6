#pragma once
// One level as a balance run played it: its result and what the player brought to it.

#include <array>
#include <string>

namespace app::balance {

struct PlayedLevel {
    std::string level;
    /// Seconds of scaled time spent driving.
    float moveTime = 0.0f;
    /// Average speed over the car's top speed, which the tiers are judged by.
    float speedFactor = 0.0f;
    /// Counted from 0; −1 when the drive met no tier's threshold.
    int tierIndex = -1;
    /// What a plain claim pays.
    int reward = 0;
    int crashes = 0;
    int overtakes = 0;
    /// Speed, acceleration and income upgrade levels when the drive began.
    std::array<int, 3> upgradesOnArrival{1, 1, 1};
};

}  // namespace app::balance
