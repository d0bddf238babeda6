#pragma once
// The game's full-screen screens; exactly one is shown at a time.

#include <cstdint>

enum class ScreenTypes : std::int32_t {
    None = 0,
    Main = 1,    ///< before a level: level number, tap to start
    Game = 2,    ///< during the drive: the input surface
    Result = 3,  ///< after the finish: rating and reward
};
