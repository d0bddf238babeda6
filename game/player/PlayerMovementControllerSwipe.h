#pragma once
// The movement model of the swipe control type: holding the finger accelerates, a quick
// horizontal swipe picks the lane (left for the oncoming lane, right for the safe lane), and the
// car glides to that lane with a smoothing filter instead of the timed lane change. A followed
// car slows the player only through the cruising rule, never by lending it its speed.

#include "game/player/PlayerMovementController.h"

namespace engine {
struct PointerEventData;
}

class PlayerMovementControllerSwipe : public PlayerMovementController {
public:
    /// A drag notification must move further than this sideways to count as a swipe (screen pixels).
    static constexpr float kSwipeThresholdPixels = 20.0f;
    /// Roughly how long the glide to the chosen lane takes (seconds).
    static constexpr float kOffsetSmoothTime = 0.4f;

    /// Puts the car in the safe lane with no glide left over from an earlier attempt, then does
    /// the base placement and follows the game screen's drags.
    void Initialize(PlayerCar& playerCar, Level& level) override;
    void Deinitialize() override;

protected:
    /// Speed by the swipe rules, the distance and placement of the base, then the offset's glide
    /// towards the chosen lane; OnOffsetChanged every moving frame, isLeft naming the chosen lane.
    void Update() override;

private:
    /// Each drag notification: may pick a lane, and always adds an acceleration step of its own.
    void GameScreen_OnDragged(const engine::PointerEventData& eventData);
    /// A horizontal drag beyond the threshold picks the lane it points to; smaller ones change
    /// nothing, however many of them come.
    void UpdateOffset(float dragDeltaX);
    void UpdateSpeed();

    /// |offset| ÷ road width as the frame began: 0 in the safe lane, 1 in the oncoming lane.
    float _currentOffsetFactor = 0.0f;
    /// The lane of the last swipe: 0 (safe lane) or −W (oncoming lane).
    float _targetOffset = 0.0f;
    /// The glide's velocity, carried from frame to frame.
    float _refOffsetVelocity = 0.0f;
};
