#include "game/player/PlayerMovementControllerSwipe.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Interpolation.h"
#include "engine/ui/PointerEventData.h"
#include "game/player/GameScreen.h"
#include "game/player/PlayerCarMovementSettings.h"

namespace {

/// Past this offset (world units towards the oncoming lane) the car is clear of the one ahead and
/// the finger accelerates although a car is still followed.
constexpr float kNearLaneLimit = -1.5f;

}  // namespace

void PlayerMovementControllerSwipe::Initialize(PlayerCar& playerCar, Level& level) {
    // Reset before the base places the car: a controller kept from the last attempt would
    // otherwise stand the car in the lane it finished in, and its leftover glide velocity would
    // push it off the safe lane in the first frame.
    _overtakeOffset = 0.0f;
    _targetOffset = 0.0f;
    _refOffsetVelocity = 0.0f;
    PlayerMovementController::Initialize(playerCar, level);
    GameScreen::OnDragged.Subscribe<&PlayerMovementControllerSwipe::GameScreen_OnDragged>(this);
}

void PlayerMovementControllerSwipe::Deinitialize() {
    PlayerMovementController::Deinitialize();
    GameScreen::OnDragged.Unsubscribe<&PlayerMovementControllerSwipe::GameScreen_OnDragged>(this);
}

void PlayerMovementControllerSwipe::GameScreen_OnDragged(const engine::PointerEventData& eventData) {
    UpdateOffset(eventData.delta.x);
    Accelerate();
}

void PlayerMovementControllerSwipe::UpdateOffset(float dragDeltaX) {
    if (dragDeltaX > kSwipeThresholdPixels) {
        _targetOffset = 0.0f;
    } else if (dragDeltaX < -kSwipeThresholdPixels) {
        _targetOffset = -_roadWith;
    }
}

void PlayerMovementControllerSwipe::Update() {
    if (!_isMoving) return;
    _currentOffsetFactor = std::abs(_overtakeOffset / _roadWith);
    UpdateSpeed();
    // Placed with the offset as the frame found it; the glide shows from the next frame on.
    AdvanceAlongRoad();
    _overtakeOffset =
        engine::SmoothDamp(_overtakeOffset, _targetOffset, _refOffsetVelocity, kOffsetSmoothTime, GetTime().DeltaTime());
    OnOffsetChanged.Raise(_targetOffset < 0.0f, _currentOffsetFactor);
}

void PlayerMovementControllerSwipe::UpdateSpeed() {
    const float contusionSpeed = _movementSettings->ContusionSpeed();
    const bool clearOfFollowedCar = !_triggeredCar || _overtakeOffset < kNearLaneLimit;
    if (_isAccelerated && !_isForceMoving && clearOfFollowedCar) {
        if (_isContusion) {
            SetSpeed(contusionSpeed);
        } else {
            Accelerate();
        }
    } else if (!_isForceMoving && _isContusion) {
        SetSpeed(contusionSpeed);
    } else {
        // Also while force moving: the finish set the speed to 0, and it climbs back to cruising.
        Cruise();
    }
}
