#pragma once
// How a level opens: where the car and camera stand before the tap, and how the camera glides
// into the driving pose before the drive begins.

#include "engine/content/Pose.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/scene/Authoring.h"

class StartLevelSceneSettings {
    template <class, class> friend struct engine::Authoring;

public:
    /// World-space offset added to the player controller's position in the start scene.
    [[nodiscard]] const engine::Vector3& StartPositionOffset() const { return _startPositionOffset; }
    /// Becomes the camera's local pose in the start view.
    [[nodiscard]] const engine::Pose& StartCameraTransform() const { return _startCameraTransform; }
    /// Normalised time (0..1) of the camera move to its interpolation factor.
    [[nodiscard]] const engine::Curve& CameraMoveCurve() const { return _cameraMoveCurve; }
    /// Seconds of scaled time.
    [[nodiscard]] float CameraMoveDuration() const { return _cameraMoveDuration; }
    /// Curve value from which the driver counts as in the car.
    [[nodiscard]] float FactorToEnterCar() const { return _factorToEnterCar; }
    /// Seconds of scaled time between the end of the camera move and the start of the drive.
    [[nodiscard]] float DelayBeforeStartMove() const { return _delayBeforeStartMove; }

private:
    engine::Vector3 _startPositionOffset = engine::Vectors::Zero;
    engine::Pose _startCameraTransform;
    engine::Curve _cameraMoveCurve;
    float _cameraMoveDuration = 0.0f;
    float _factorToEnterCar = 0.0f;
    float _delayBeforeStartMove = 0.0f;
};
