#pragma once
// One level attempt's road and its state machine: the start scene and start sequence, the
// distance and progress bookkeeping during the drive, the time spent driving, and the finish
// sequence that ends with the result screen.

#include <memory>
#include <string>

#include "engine/content/Pose.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/flow/LevelState.h"

namespace bezier {
class RoadPath;
class RoadMesh;
}  // namespace bezier
namespace engine {
class Camera;
class Template;
}  // namespace engine

class FinishLevelSceneSettings;
class PlayerController;
class PlayerMovementController;
class StartLevelSceneSettings;
class TrafficController;

class Level : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    /// How far past the car's stop point the finish object stands, along the road.
    static constexpr float kFinishObjectBeyondStop = 10.0f;
    /// How far the finish object stands to the safe-lane side of the road's centre.
    static constexpr float kFinishObjectSideOffset = 8.0f;

    /// The drive begins (the movement model, the parked traffic and the generator start).
    engine::Event<> OnLevelStarted;
    /// Progress after every distance report; not clamped (above 1 during the finish).
    engine::Event<float> OnCurrentProgressChanged;
    /// Every change of state, once per change.
    engine::Event<LevelState> OnCurrentStateChanged;

    /// Lays the attempt out: subscribes to the movement model and the tap to start, generates the
    /// traffic, sets the fog, shows the start scene (state OutCar) and places the finish. Call
    /// once, after `playerController` has been initialised with this level.
    void Initialize(::TrafficController& trafficController, ::PlayerController& playerController);
    /// Drops the subscriptions Initialize took; the game controller destroys the level right after.
    void Deinitialize();
    /// Called by the start sequence at its end: raises OnLevelStarted and GameEvents.OnLevelStarted,
    /// restarts the move time and sets the state to Move.
    void StartLevel();

    [[nodiscard]] const std::string& Id() const { return _id; }
    /// The road's centre path, sampled by distance (clamped at both ends).
    [[nodiscard]] const std::shared_ptr<const bezier::RoadPath>& RoadPath() const { return _roadPath; }
    /// The road's mesh; its RoadWidth() is W, the width of both lanes.
    [[nodiscard]] const std::shared_ptr<const bezier::RoadMesh>& RoadMesh() const { return _roadMesh; }
    /// The scene's traffic container, once initialised; null before.
    [[nodiscard]] ::TrafficController* TrafficController() const { return _trafficController.Get(); }
    /// This attempt's player controller, once initialised; null before.
    [[nodiscard]] ::PlayerController* PlayerController() const { return _playerController.Get(); }
    /// Path distance at which the drive ends.
    [[nodiscard]] float TargetDistance() const { return _targetDistance; }
    /// Path distance at which the car starts.
    [[nodiscard]] float StartDistance() const { return _startDistance; }
    /// The travelled distance last reported by the movement model.
    [[nodiscard]] float CurrentDistance() const { return _currentDistance; }
    /// (current − start) / (target − start): 0 at the start distance, 1 at the target, not
    /// clamped; 0 for a level whose target does not lie beyond its start.
    [[nodiscard]] float CurrentProgress() const;
    [[nodiscard]] LevelState CurrentState() const { return _currentState; }

protected:
    /// Counts the scaled time spent in Move.
    void Update() override;
    /// Drops the subscriptions if the level goes without Deinitialize (the scene closing).
    void OnDestroy() override;

private:
    /// Stores the state and raises OnCurrentStateChanged, unless it is the current one.
    void SetCurrentState(LevelState state);
    void SetStartScene();
    void CreateFinish();
    void FinishLevel();
    /// Camera from the start view to the driving pose (InCar on the way), a pause, StartLevel.
    engine::Routine StartLevelCoroutine();
    /// Coasting to the stop point with the end camera move, a pause, the final camera move, then
    /// Finished, OnLevelFinished, the level index advanced and the result screen.
    engine::Routine FinishLevelCoroutine();
    /// Starts the start sequence and shows the game screen; later taps are ignored.
    void MainScreen_OnTapToStartClicked();
    void _movementController_OnCurrentDistanceChanged(float distance);

    [[nodiscard]] engine::Pose CameraLocalPose() const;
    /// Camera local pose interpolated from `from` to `to` by `factor` (clamped to 0..1).
    void MoveCamera(const engine::Pose& from, const engine::Pose& to, float factor);

    std::string _id;
    std::shared_ptr<const bezier::RoadPath> _roadPath;
    std::shared_ptr<const bezier::RoadMesh> _roadMesh;
    float _targetDistance = 0.0f;
    float _startDistance = 20.0f;
    std::shared_ptr<const StartLevelSceneSettings> _startLevelSceneSettings;
    std::shared_ptr<const FinishLevelSceneSettings> _finishLevelSceneSettings;
    const engine::Template* _finishPrefab = nullptr;
    engine::Color _fogCollor;

    engine::Ref<::TrafficController> _trafficController;
    engine::Ref<::PlayerController> _playerController;
    engine::Ref<PlayerMovementController> _movementController;
    engine::Ref<engine::Camera> _camera;
    float _currentDistance = 0.0f;
    LevelState _currentState = LevelState::None;
    engine::Vector3 _startCameraLocalPosition = engine::Vectors::Zero;
    engine::Quaternion _startCameraLocalRotation = engine::IdentityRotation();
    float _currentMoveTime = 0.0f;
    engine::RoutineHandle _startLevelCoroutine;
};
