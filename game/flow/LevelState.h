#pragma once
// The stages a level goes through, from its start scene to the result screen. The values are
// stable (they appear in traces); there is no 4.

#include <cstdint>

enum class LevelState : std::int32_t {
    None = 0,           ///< not laid out yet
    OutCar = 1,         ///< start scene: the driver is outside the car
    InCar = 2,          ///< the start camera move has passed the enter-car point
    BeforeMove = 3,     ///< never entered
    Move = 5,           ///< driving: distance and move time count
    FinishMoveIn = 6,   ///< target distance crossed; the car coasts to the finish
    FinishMoveOut = 7,  ///< the finish camera move passed its move-out point; driver outside again
    Parking = 8,        ///< the coasting is nearly done; the park animation plays
    Finished = 9,       ///< the level is over; the result screen is up
};
