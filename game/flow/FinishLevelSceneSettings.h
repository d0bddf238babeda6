#pragma once
// How a level ends: the car coasts past the target to a stop point while the camera swings to an
// end view, then after a pause the camera moves to the final view of the result screen.

#include "engine/content/Pose.h"
#include "engine/math/Curve.h"
#include "engine/scene/Authoring.h"

class FinishLevelSceneSettings {
    template <class, class> friend struct engine::Authoring;

public:
    /// Path distance beyond the target distance at which the car stops.
    [[nodiscard]] float FinishDistance() const { return _finishDistance; }
    /// Normalised coasting time (0..1) to the coasting factor (0 where it began, 1 the stop point).
    [[nodiscard]] const engine::Curve& FinishCurve() const { return _finishCurve; }
    /// Seconds of scaled time the coasting takes.
    [[nodiscard]] float Duration() const { return _duration; }
    /// Authored only; the finish does not read it.
    [[nodiscard]] float FinishSpeed() const { return _finishSpeed; }
    /// Becomes the camera's local pose at the end of the first camera move.
    [[nodiscard]] const engine::Pose& EndCameraTransform() const { return _endCameraTransform; }
    [[nodiscard]] const engine::Curve& CameraMoveCurve() const { return _cameraMoveCurve; }
    /// Seconds of scaled time; cut short when the coasting ends first.
    [[nodiscard]] float CameraMoveDuration() const { return _cameraMoveDuration; }
    /// First-move curve value from which the driver is shown outside the car again.
    [[nodiscard]] float FactorToMoveOut() const { return _factorToMoveOut; }
    /// Seconds of scaled time between the coasting and the final camera move.
    [[nodiscard]] float DelayBeforeFinish() const { return _delayBeforeFinish; }
    /// Becomes the camera's local pose at the end of the final camera move.
    [[nodiscard]] const engine::Pose& FinishCameraTransform() const { return _finishCameraTransform; }
    /// Seconds of scaled time.
    [[nodiscard]] float FinishCameraMoveDuration() const { return _finishCameraMoveDuration; }
    [[nodiscard]] const engine::Curve& FinishCameraMoveCurve() const { return _finishCameraMoveCurve; }

private:
    float _finishDistance = 0.0f;
    engine::Curve _finishCurve;
    float _duration = 0.0f;
    float _finishSpeed = 0.0f;
    engine::Pose _endCameraTransform;
    engine::Curve _cameraMoveCurve;
    float _cameraMoveDuration = 0.0f;
    float _factorToMoveOut = 0.0f;
    float _delayBeforeFinish = 0.0f;
    engine::Pose _finishCameraTransform;
    float _finishCameraMoveDuration = 0.0f;
    engine::Curve _finishCameraMoveCurve;
};
