/*
 * Moves authored content into the game flow's objects, in one of two ways. The scene settings are
 * parsed key by key from a content node by Read, which also declares the accepted keys and applies
 * range checks as it goes. The components and screens are filled by Apply from values the caller
 * has already resolved, and Apply copies them without checking, so validation has to happen before
 * that call. The functions keep no state of their own and don't call one another.
 */
#include "authoring/fields/FlowFields.h"

#include "authoring/ContentChecks.h"
#include "engine/media/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/FinishLevelSceneSettings.h"
#include "game/flow/GUIManager.h"
#include "game/flow/GUIProgressBar.h"
#include "game/flow/GUIScreen.h"
#include "game/flow/Level.h"
#include "game/flow/MainScreen.h"
#include "game/flow/PlayerCarLevelFinishBehaviour.h"
#include "game/flow/PlayerCarLevelStartBehaviour.h"
#include "game/flow/StartLevelSceneSettings.h"

using authoring::ContentSource;
using engine::ContentNode;

void engine::Authoring<StartLevelSceneSettings, ContentSource>::Read(StartLevelSceneSettings& settings,
                                                                     const ContentNode& node) {
    // The accepted keys and the reads below have to stay in step: a new setting needs its name in
    // this list as well as a line that reads it.
    node.ExpectOnly({"startPositionOffset", "startCameraTransform", "cameraMoveCurve", "cameraMoveDuration",
                     "factorToEnterCar", "delayBeforeStartMove"});
    // The offset may be left out and then becomes the zero vector, meaning no shift; the pose and
    // curve that follow have no such fallback.
    settings._startPositionOffset = node.Optional<engine::Vector3>("startPositionOffset", engine::Vectors::Zero);
    settings._startCameraTransform = node.Required<engine::Pose>("startCameraTransform");
    settings._cameraMoveCurve = node.Required<engine::Curve>("cameraMoveCurve");
    // Durations and delays go through the non-negative check, so 0 is an accepted value and code
    // that divides by this duration has to allow for it.
    settings._cameraMoveDuration = authoring::RequiredNonNegative(node, "cameraMoveDuration");
    // Read as a plain float: no sign or range rule is applied to the factor at this point, unlike
    // the durations around it.
    settings._factorToEnterCar = node.Required<float>("factorToEnterCar");
    settings._delayBeforeStartMove = authoring::RequiredNonNegative(node, "delayBeforeStartMove");
}

void engine::Authoring<FinishLevelSceneSettings, ContentSource>::Read(FinishLevelSceneSettings& settings,
                                                                      const ContentNode& node) {
    // The twelve keys here match the twelve reads below. They include two camera moves, each with
    // its own pose, curve and duration, so the similar names are easily swapped.
    node.ExpectOnly({"finishDistance", "finishCurve", "duration", "finishSpeed", "endCameraTransform",
                     "cameraMoveCurve", "cameraMoveDuration", "factorToMoveOut", "delayBeforeFinish",
                     "finishCameraTransform", "finishCameraMoveDuration", "finishCameraMoveCurve"});
    settings._finishDistance = authoring::RequiredNonNegative(node, "finishDistance");
    settings._finishCurve = node.Required<engine::Curve>("finishCurve");
    settings._duration = authoring::RequiredNonNegative(node, "duration");
    // Without the key the finish speed is 0, while the neighbouring distance and duration must be
    // given.
    settings._finishSpeed = node.Optional<float>("finishSpeed", 0.0f);
    // First camera move: this pose goes with cameraMoveCurve and cameraMoveDuration below.
    settings._endCameraTransform = node.Required<engine::Pose>("endCameraTransform");
    settings._cameraMoveCurve = node.Required<engine::Curve>("cameraMoveCurve");
    settings._cameraMoveDuration = authoring::RequiredNonNegative(node, "cameraMoveDuration");
    settings._factorToMoveOut = node.Required<float>("factorToMoveOut");
    settings._delayBeforeFinish = authoring::RequiredNonNegative(node, "delayBeforeFinish");
    // Second camera move: this pose goes with the finishCameraMove duration and curve, not with
    // the cameraMove pair above.
    settings._finishCameraTransform = node.Required<engine::Pose>("finishCameraTransform");
    settings._finishCameraMoveDuration = authoring::RequiredNonNegative(node, "finishCameraMoveDuration");
    settings._finishCameraMoveCurve = node.Required<engine::Curve>("finishCameraMoveCurve");
}

// Overwrites all nine fields unconditionally, so a member the caller left at its default replaces
// whatever the level held before. The road and the scene settings are passed as shared pointers,
// so assigning them copies the pointers and not the data behind them.
void engine::Authoring<Level, ContentSource>::Apply(Level& level, const Fields& fields) {
    level._id = fields.id;
    level._roadPath = fields.roadPath;
    level._roadMesh = fields.roadMesh;
    level._targetDistance = fields.targetDistance;
    level._startDistance = fields.startDistance;
    level._startLevelSceneSettings = fields.startLevelSceneSettings;
    level._finishLevelSceneSettings = fields.finishLevelSceneSettings;
    // A raw pointer that owns nothing: the template has to be kept alive elsewhere for as long as
    // the level uses it.
    level._finishPrefab = fields.finishPrefab;
    level._fogCollor = fields.fogColor;
}

// Links the controller to its collaborators through Ref handles, and hands it the list of
// controller templates by value.
void engine::Authoring<GameController, ContentSource>::Apply(GameController& gameController, const Fields& fields) {
    gameController._levelsManager = fields.levelsManager;
    gameController._playerCarsController = fields.playerCarsController;
    gameController._playerControllers = fields.playerControllers;
    // This is the shared config object itself and not a string taken from it, so reading its value
    // is left to the controller.
    gameController._controlType = fields.controlType;
    gameController._trafficController = fields.trafficController;
}

void engine::Authoring<LevelsManager, ContentSource>::Apply(LevelsManager& levelsManager,
                                                            const std::vector<LevelTemplate>& levelPrefabs) {
    // Assignment replaces the whole list and keeps its order; calling Apply again doesn't append,
    // and an empty list clears the earlier one.
    levelsManager._levelPrefabs = levelPrefabs;
}

void engine::Authoring<PlayerCarsController, ContentSource>::Apply(PlayerCarsController& playerCarsController,
                                                                   const std::vector<PlayerCarTemplate>& carPrefabs) {
    // Replaces the full set of car templates in the order given, as for the levels above.
    playerCarsController._carPrefabs = carPrefabs;
}

void engine::Authoring<GUIManager, ContentSource>::Apply(GUIManager& guiManager,
                                                         const std::vector<engine::Ref<GUIScreen>>& screens) {
    // The manager receives handles to screens that exist already; no screen is created here.
    guiManager._screens = screens;
}

void engine::Authoring<GUIScreen, ContentSource>::Apply(GUIScreen& screen, ScreenTypes screenType) {
    screen._screenType = screenType;
}

// The label comes in by reference, so the caller must have found it first. The screen is given its
// address, not a copy, and later text changes therefore reach the label that was passed.
void engine::Authoring<MainScreen, ContentSource>::Apply(MainScreen& mainScreen, engine::Text& levelLabel) {
    mainScreen._levelLabel = &levelLabel;
}

// Takes the two end positions and the moving part as handles to transforms, not as coordinates, so
// nothing is measured at this point.
void engine::Authoring<GUIProgressBar, ContentSource>::Apply(GUIProgressBar& progressBar, const Fields& fields) {
    progressBar._minPositionTransform = fields.minPositionTransform;
    progressBar._maxPositionTransform = fields.maxPositionTransform;
    progressBar._movingTransform = fields.movingTransform;
}

// Takes the same bundle as the finish behaviour below. An object added to the bundle has to be
// assigned in both functions, or one behaviour will lack it.
void engine::Authoring<PlayerCarLevelStartBehaviour, ContentSource>::Apply(
    PlayerCarLevelStartBehaviour& behaviour, const authoring::CarLevelStateObjects& objects) {
    behaviour._outCarObject = objects.outCarObject;
    behaviour._inCarObject = objects.inCarObject;
    behaviour._animator = objects.animator;
    behaviour._resultCamera = objects.resultCamera;
}

// Mirrors the start behaviour's Apply with the same four handles; the different order of the last
// two assignments has no effect.
void engine::Authoring<PlayerCarLevelFinishBehaviour, ContentSource>::Apply(
    PlayerCarLevelFinishBehaviour& behaviour, const authoring::CarLevelStateObjects& objects) {
    behaviour._outCarObject = objects.outCarObject;
    behaviour._inCarObject = objects.inCarObject;
    behaviour._resultCamera = objects.resultCamera;
    behaviour._animator = objects.animator;
}
