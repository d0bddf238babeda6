#pragma once
// The kinds of trigger volume on a traffic car, which decide how the player car reacts to it.

#include <cstdint>

enum class TrafficCarColliderType : std::int32_t {
    Forward = 0,    ///< the car ahead: followed in the safe lane
    Middle = 1,     ///< as Forward
    Backward = 2,   ///< as Forward
    Brake = 3,      ///< brake zone behind the car; the tutorial stops time here
    Collision = 4,  ///< the car's body: entering it is a crash
    Clear = 5,      ///< overtake marker: entering it counts the car as overtaken
};
