#pragma once
// One level as a balance run played it: its result and what the player brought to it.

#include <array>

#include "app/GameObserver.h"

namespace app::balance {

struct PlayedLevel {
    LevelResult result;
    /// Speed, acceleration and income upgrade levels when the drive began.
    std::array<int, 3> upgradesOnArrival{1, 1, 1};
};

}  // namespace app::balance
