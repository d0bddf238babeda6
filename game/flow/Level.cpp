/*
 * Runs one level attempt as a state machine, from the start view to the result screen. Initialize
 * lays out the scene and waits for the tap, which starts a routine that moves the camera to the
 * driving pose and then calls StartLevel. While driving, distance reports from the movement
 * controller update the progress until the target is passed; a second routine then moves the car
 * and camera, stores the outcome and shows the result. State changes go through SetCurrentState,
 * which is what listeners follow.
 */
#include "game/flow/Level.h"

#include "bezier/RoadPath.h"
#include "engine/core/Log.h"
#include "engine/math/Interpolation.h"
#include "engine/media/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "game/common/StoredCounter.h"
#include "game/flow/FinishLevelSceneSettings.h"
#include "game/flow/GUIManager.h"
#include "game/flow/GameEvents.h"
#include "game/flow/MainScreen.h"
#include "game/flow/PrefsKeys.h"
#include "game/flow/StartLevelSceneSettings.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/progression/ResultInfo.h"
#include "game/traffic/TrafficController.h"

namespace {

constexpr float kFinishObjectHeight = 1.55f;
/// Coasting factor past which the car parks.
constexpr float kParkingFactor = 0.95f;

}  // namespace

void Level::Initialize(::TrafficController& trafficController, ::PlayerController& playerController) {
    _trafficController = &trafficController;
    _playerController = &playerController;
    _movementController = playerController.GetGameObject().GetComponent<PlayerMovementController>();
    // Makes the progress 0 until the first distance report arrives.
    _currentDistance = _startDistance;
    if (PlayerMovementController* movement = _movementController.Get()) {
        movement->OnCurrentDistanceChanged.Subscribe<&Level::_movementController_OnCurrentDistanceChanged>(this);
    } else {
        engine::Log::Error("Level \"" + _id + "\": player controller \"" + playerController.Name() +
                           "\" has no PlayerMovementController, so the level can never finish; add one to its template");
    }
    MainScreen::OnTapToStartClicked.Subscribe<&Level::MainScreen_OnTapToStartClicked>(this);
    trafficController.GenerateTraffic(*this);
    GetScene().GetRenderSettings().fogColor = _fogCollor;
    SetStartScene();
    CreateFinish();
}

// On a restart this runs twice, once from GameController and again from OnDestroy when the level
// is destroyed, so whatever is added here must tolerate a repeat.
void Level::Deinitialize() {
    MainScreen::OnTapToStartClicked.Unsubscribe<&Level::MainScreen_OnTapToStartClicked>(this);
    if (PlayerMovementController* movement = _movementController.Get()) {
        movement->OnCurrentDistanceChanged.Unsubscribe<&Level::_movementController_OnCurrentDistanceChanged>(this);
    }
}

void Level::OnDestroy() { Deinitialize(); }

void Level::StartLevel() {
    OnLevelStarted.Raise();
    // The time is cleared before the state becomes Move, since Update counts only in that state.
    // Listeners of both start events still see the state that preceded Move.
    _currentMoveTime = 0.0f;
    GameEvents::OnLevelStarted.Raise(this);
    SetCurrentState(LevelState::Move);
}

float Level::CurrentProgress() const {
    const float span = _targetDistance - _startDistance;
    // Also keeps the division below away from zero. With start 20 and target 520, distance 270
    // gives 250 / 500 = 0.5, and 545 during the finish gives 1.05.
    if (span <= 0.0f) return 0.0f;
    return (_currentDistance - _startDistance) / span;
}

void Level::Update() {
    if (_currentState == LevelState::Move) _currentMoveTime += GetTime().DeltaTime();
}

void Level::SetCurrentState(LevelState state) {
    // Lets the routines request a state on every frame past a threshold while listeners hear of it
    // once. The new state is stored before the event, so a listener that reads CurrentState sees
    // it.
    if (state == _currentState) return;
    _currentState = state;
    OnCurrentStateChanged.Raise(state);
}

void Level::_movementController_OnCurrentDistanceChanged(float distance) {
    _currentDistance = distance;
    // Reaching the target exactly is not enough; the distance must exceed it. The finish starts
    // before the progress event, so progress listeners already see the new state on that report.
    if (distance > _targetDistance && _currentState == LevelState::Move) FinishLevel();
    OnCurrentProgressChanged.Raise(CurrentProgress());
}

// ---- Start ----

void Level::SetStartScene() {
    const StartLevelSceneSettings& settings = *_startLevelSceneSettings;
    engine::Transform& controllerTransform = _playerController->GetTransform();
    // The offset is added to the controller's present position, so running this twice would shift
    // it twice.
    controllerTransform.SetPosition(controllerTransform.Position() + settings.StartPositionOffset());

    _camera = _playerController->GetGameObject().GetComponentInChildren<engine::Camera>();
    if (_camera) {
        engine::Transform& cameraTransform = _camera->GetTransform();
        // The driving pose has to be saved before the start view overwrites it, because
        // StartLevelCoroutine moves the camera back to it.
        _startCameraLocalPosition = cameraTransform.LocalPosition();
        _startCameraLocalRotation = cameraTransform.LocalRotation();
        cameraTransform.SetLocalPosition(settings.StartCameraTransform().position);
        cameraTransform.SetLocalRotation(settings.StartCameraTransform().rotation);
    }
    SetCurrentState(LevelState::OutCar);
}

void Level::MainScreen_OnTapToStartClicked() {
    // The start sequence runs once per level; a second tap (the event raised again before the
    // main screen went away) would start the drive twice.
    if (_startLevelCoroutine) return;
    _startLevelCoroutine = StartRoutine(StartLevelCoroutine());
    GUIManager::Instance().ShowScreen(ScreenTypes::Game);
}

engine::Routine Level::StartLevelCoroutine() {
    const StartLevelSceneSettings& settings = *_startLevelSceneSettings;
    const float duration = settings.CameraMoveDuration();
    const engine::Pose from = CameraLocalPose();
    const engine::Pose drivingPose{_startCameraLocalPosition, _startCameraLocalRotation};

    float t = 0.0f;
    // A duration of 0 skips the loop, so the division is never by zero. With a duration of 2, t =
    // 0.5 evaluates the curve at 0.25.
    while (t < duration) {
        const float factor = settings.CameraMoveCurve().Evaluate(t / duration);
        MoveCamera(from, drivingPose, factor);
        if (factor >= settings.FactorToEnterCar()) SetCurrentState(LevelState::InCar);
        t += GetTime().DeltaTime();
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{settings.DelayBeforeStartMove()};
    StartLevel();
}

// ---- Finish ----

void Level::CreateFinish() {
    // With target 500 and a finish distance of 30 the car stops at 530 and the object stands at
    // 540. Sampling is clamped, so on a shorter road it stands at the road's end.
    const float distance = _targetDistance + _finishLevelSceneSettings->FinishDistance() + kFinishObjectBeyondStop;
    const bezier::RoadSample sample = _roadPath->SampleAtDistance(distance);
    const engine::Quaternion rotation = sample.rotation * engine::Euler(180.0f, 0.0f, 90.0f);
    // The side offset follows the road's normal at that point, while the height is measured along
    // world up.
    const engine::Vector3 position =
        sample.point + sample.normal * kFinishObjectSideOffset + engine::Vectors::Up * kFinishObjectHeight;

    engine::GameObject& finish = GetScene().Instantiate(*_finishPrefab, &GetTransform(), true);
    finish.GetTransform().SetPositionAndRotation(position, rotation);
}

void Level::FinishLevel() {
    // The state must leave Move before the routine starts: this stops the move time and keeps
    // later distance reports from starting a second finish.
    SetCurrentState(LevelState::FinishMoveIn);
    StartRoutine(FinishLevelCoroutine());
}

engine::Routine Level::FinishLevelCoroutine() {
    const FinishLevelSceneSettings& settings = *_finishLevelSceneSettings;

    // Coasting to the stop point while the camera swings to the end view.
    const float duration = settings.Duration();
    const float cameraMoveDuration = settings.CameraMoveDuration();
    // Starts from the real distance, which may already be slightly past the target, so the car
    // does not jump. No null check is needed here, as the finish is only reached through a report
    // from this controller.
    const float coastFrom = _movementController->TravelledDistance();
    const float stopDistance = _targetDistance + settings.FinishDistance();
    const engine::Pose cameraFrom = CameraLocalPose();
    _movementController->SetIsForceMoving(true);
    _movementController->SetSpeed(0.0f);

    float t = 0.0f;
    while (t < duration) {
        // The camera has its own, possibly shorter, duration. With 4 seconds of coasting and 2 of
        // camera movement, t = 1 is halfway through the camera curve but a quarter of the way
        // through the coasting curve.
        if (t < cameraMoveDuration) {
            const float factor = settings.CameraMoveCurve().Evaluate(t / cameraMoveDuration);
            if (factor >= settings.FactorToMoveOut()) SetCurrentState(LevelState::FinishMoveOut);
            MoveCamera(cameraFrom, settings.EndCameraTransform(), factor);
        }
        const float coasting = settings.FinishCurve().Evaluate(t / duration);
        // Coasting from 502 to 530 with a curve value of 0.5 puts the car at 516.
        const float distance = engine::Lerp(coastFrom, stopDistance, coasting);
        if (coasting > kParkingFactor) SetCurrentState(LevelState::Parking);
        if (_movementController) _movementController->SetTravelledDistance(distance);
        t += GetTime().DeltaTime();
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{settings.DelayBeforeFinish()};

    // The final view, behind the result screen.
    const float finishCameraMoveDuration = settings.FinishCameraMoveDuration();
    // Read again after the pause, so this move continues from wherever the camera came to rest.
    const engine::Pose finalFrom = CameraLocalPose();
    t = 0.0f;
    while (t < finishCameraMoveDuration) {
        const float factor = settings.FinishCameraMoveCurve().Evaluate(t / finishCameraMoveDuration);
        MoveCamera(finalFrom, settings.FinishCameraTransform(), factor);
        t += GetTime().DeltaTime();
        co_await engine::NextFrame{};
    }

    const float maxCarSpeed = _movementController ? _movementController->MaxSpeed() : 0.0f;
    // The distance is the nominal length from start to target, without the coasting; the time
    // leaves the coasting out as well, since it is counted only in Move.
    const ResultInfo resultInfo(_currentMoveTime, _targetDistance - _startDistance, maxCarSpeed);
    SetCurrentState(LevelState::Finished);
    engine::Prefs& prefs = GetScene().GetService<engine::Prefs>();
    // What the finish stores (the listeners' tutorial flag, the next index, the result screen's
    // unclaimed reward) is committed as one, so a kill cannot keep one without the others.
    engine::Prefs::Transaction finish(prefs);
    GameEvents::OnLevelFinished.Raise(this);
    // With index 4 stored, the listeners above still read 4, and a restart from the result screen
    // builds index 5.
    IncrementStoredCounter(prefs, PrefsKeys::LEVEL_INDEX);
    GUIManager::Instance().ShowScreen(ScreenTypes::Result, &resultInfo);
    finish.Commit();
}

// ---- Camera ----

engine::Pose Level::CameraLocalPose() const {
    // Without a camera the pose is a default one and MoveCamera does nothing, so both sequences
    // keep their timing and state changes.
    if (!_camera) return {};
    const engine::Transform& cameraTransform = _camera->GetTransform();
    return {cameraTransform.LocalPosition(), cameraTransform.LocalRotation()};
}

void Level::MoveCamera(const engine::Pose& from, const engine::Pose& to, float factor) {
    if (!_camera) return;
    engine::Transform& cameraTransform = _camera->GetTransform();
    cameraTransform.SetLocalPosition(engine::Lerp(from.position, to.position, factor));
    cameraTransform.SetLocalRotation(engine::Lerp(from.rotation, to.rotation, factor));
}
