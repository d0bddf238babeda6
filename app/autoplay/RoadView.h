#pragma once
// What the autoplay driver sees of the road in one frame, as a player reads it off the screen:
// its own car (speed, where it is across the road) and the cars in sight, each with how far
// ahead it is, how fast it moves and how big it is. Distances are along the road.

#include <vector>

namespace app::autoplay {

struct SeenCar {
    /// From the player car's centre to this car's centre; negative when the car is behind.
    float ahead = 0.0f;
    /// Signed: above 0 drives the player's way in the safe lane, otherwise oncoming.
    float speed = 0.0f;
    float length = 4.6f;
    float width = 1.9f;

    [[nodiscard]] bool IsOncoming() const { return speed <= 0.0f; }
};

struct RoadView {
    /// The drive is on: the car moves and answers the finger.
    bool driving = false;
    float speed = 0.0f;
    /// The car's top speed; the handling changes with speed ÷ top speed.
    float topSpeed = 1.0f;
    /// Where the car is across the road: 0 in the safe lane, 1 fully in the oncoming lane.
    float laneFactor = 0.0f;
    /// Width of both lanes together; a lane's centre lies half of it from the road's centre.
    float roadWidth = 8.0f;
    float length = 4.4f;
    float width = 1.9f;
    /// In sight and still on the road (a car knocked off it is no obstacle), nearest first.
    std::vector<SeenCar> cars;
};

}  // namespace app::autoplay
