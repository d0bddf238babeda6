#pragma once
// A small game world for the flow tests: a main scene with the game controller, its registries,
// the screens and an upgrades registry, and stand-in templates built here (levels on a straight
// road, two player cars, controllers for "tutorial", "tap" and "swipe"). Frames are 1/64 s, so
// every duration below is a whole number of frames with no rounding.
//
// Included by the flow test files only; everything lives in each file's anonymous namespace.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bezier/RoadMesh.h"
#include "bezier/RoadPath.h"
#include "engine/core/Log.h"
#include "engine/media/Animator.h"
#include "engine/media/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/flow/FinishLevelSceneSettings.h"
#include "game/flow/GUIManager.h"
#include "game/flow/GUIProgressBar.h"
#include "game/flow/GameController.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/MainScreen.h"
#include "game/flow/PlayerCarLevelFinishBehaviour.h"
#include "game/flow/PlayerCarLevelStartBehaviour.h"
#include "game/flow/PlayerCarsController.h"
#include "game/flow/PlayerLevelStatesController.h"
#include "game/flow/PrefsKeys.h"
#include "game/flow/RestartButton.h"
#include "game/flow/StartLevelSceneSettings.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerCarMovementSettings.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/progression/PlayerCarUpgradesController.h"
#include "game/progression/PlayerUpgradeSettingsIncome.h"
#include "game/progression/PlayerUpgradeSettingsAcceleration.h"
#include "game/progression/PlayerUpgradeSettingsSpeed.h"
#include "game/progression/ResultScreen.h"
#include "game/services/RemoteConfigString.h"
#include "game/traffic/TrafficController.h"
#include "game/traffic/TrafficGenerator.h"
#include "support/GameTestScene.h"
#include "support/StaticEvents.h"

namespace {
struct FlowTestTag {};
}  // namespace

inline void PrintTo(LevelState state, std::ostream* os) { *os << "LevelState " << static_cast<int>(state); }

// ---- Authored fields, filled the way content would fill them ----

template <>
struct engine::Authoring<Level, FlowTestTag> {
    struct Fields {
        std::string id;
        std::shared_ptr<const bezier::RoadPath> roadPath;
        std::shared_ptr<const bezier::RoadMesh> roadMesh;
        float targetDistance = 0.0f;
        float startDistance = 0.0f;
        std::shared_ptr<const StartLevelSceneSettings> start;
        std::shared_ptr<const FinishLevelSceneSettings> finish;
        const engine::Template* finishPrefab = nullptr;
        engine::Color fog;
    };
    static void Apply(Level& level, Fields fields) {
        level._id = std::move(fields.id);
        level._roadPath = std::move(fields.roadPath);
        level._roadMesh = std::move(fields.roadMesh);
        level._targetDistance = fields.targetDistance;
        level._startDistance = fields.startDistance;
        level._startLevelSceneSettings = std::move(fields.start);
        level._finishLevelSceneSettings = std::move(fields.finish);
        level._finishPrefab = fields.finishPrefab;
        level._fogCollor = fields.fog;
    }
    static void SetDistances(Level& level, float startDistance, float targetDistance) {
        level._startDistance = startDistance;
        level._targetDistance = targetDistance;
    }
};

template <>
struct engine::Authoring<StartLevelSceneSettings, FlowTestTag> {
    static void Apply(StartLevelSceneSettings& settings, engine::Vector3 offset, engine::Pose startCamera,
                      engine::Curve curve, float duration, float factorToEnterCar, float delay) {
        settings._startPositionOffset = offset;
        settings._startCameraTransform = startCamera;
        settings._cameraMoveCurve = std::move(curve);
        settings._cameraMoveDuration = duration;
        settings._factorToEnterCar = factorToEnterCar;
        settings._delayBeforeStartMove = delay;
    }
};

template <>
struct engine::Authoring<FinishLevelSceneSettings, FlowTestTag> {
    struct Fields {
        float finishDistance;
        engine::Curve finishCurve;
        float duration;
        engine::Pose endCamera;
        engine::Curve cameraMoveCurve;
        float cameraMoveDuration;
        float factorToMoveOut;
        float delayBeforeFinish;
        engine::Pose finishCamera;
        float finishCameraMoveDuration;
        engine::Curve finishCameraMoveCurve;
    };
    static void Apply(FinishLevelSceneSettings& settings, Fields fields) {
        settings._finishDistance = fields.finishDistance;
        settings._finishCurve = std::move(fields.finishCurve);
        settings._duration = fields.duration;
        settings._endCameraTransform = fields.endCamera;
        settings._cameraMoveCurve = std::move(fields.cameraMoveCurve);
        settings._cameraMoveDuration = fields.cameraMoveDuration;
        settings._factorToMoveOut = fields.factorToMoveOut;
        settings._delayBeforeFinish = fields.delayBeforeFinish;
        settings._finishCameraTransform = fields.finishCamera;
        settings._finishCameraMoveDuration = fields.finishCameraMoveDuration;
        settings._finishCameraMoveCurve = std::move(fields.finishCameraMoveCurve);
    }
};

template <>
struct engine::Authoring<GUIScreen, FlowTestTag> {
    static void Apply(GUIScreen& screen, ScreenTypes type) { screen._screenType = type; }
};

template <>
struct engine::Authoring<MainScreen, FlowTestTag> {
    static void Apply(MainScreen& screen, engine::Text& label) { screen._levelLabel = label; }
};

template <>
struct engine::Authoring<GUIManager, FlowTestTag> {
    static void Apply(GUIManager& manager, const std::vector<GUIScreen*>& screens) {
        manager._screens.assign(screens.begin(), screens.end());
    }
};

template <>
struct engine::Authoring<GUIProgressBar, FlowTestTag> {
    static void Apply(GUIProgressBar& bar, engine::Transform& min, engine::Transform& max, engine::Transform& marker) {
        bar._minPositionTransform = min;
        bar._maxPositionTransform = max;
        bar._movingTransform = marker;
    }
};

template <>
struct engine::Authoring<LevelsManager, FlowTestTag> {
    static void Apply(LevelsManager& manager, std::vector<LevelTemplate> levels) {
        manager._levelPrefabs = std::move(levels);
    }
};

template <>
struct engine::Authoring<PlayerCarsController, FlowTestTag> {
    static void Apply(PlayerCarsController& cars, std::vector<PlayerCarTemplate> templates) {
        cars._carPrefabs = std::move(templates);
    }
};

template <>
struct engine::Authoring<GameController, FlowTestTag> {
    static void Apply(GameController& controller, LevelsManager& levels, PlayerCarsController& cars,
                      std::vector<PlayerControllerTemplate> playerControllers,
                      std::shared_ptr<const RemoteConfigString> controlType, TrafficController& traffic) {
        controller._levelsManager = levels;
        controller._playerCarsController = cars;
        controller._playerControllers = std::move(playerControllers);
        controller._controlType = std::move(controlType);
        controller._trafficController = traffic;
    }
};

template <>
struct engine::Authoring<PlayerController, FlowTestTag> {
    static void Apply(PlayerController& controller, std::string controlType) {
        controller._controlType = std::move(controlType);
    }
};

template <>
struct engine::Authoring<PlayerCar, FlowTestTag> {
    static void Apply(PlayerCar& car, std::string id, std::shared_ptr<const PlayerCarMovementSettings> settings) {
        car._id = std::move(id);
        car._movementSettings = std::move(settings);
    }
};

template <>
struct engine::Authoring<PlayerCarMovementSettings, FlowTestTag> {
    /// One gear up to `topSpeed` pulling 10 units/s², cruising at 20 units/s.
    static std::shared_ptr<const PlayerCarMovementSettings> OneGear(float topSpeed) {
        GearInfo gear;
        gear._maxSpeed = topSpeed;
        gear._curve = engine::Curve::Constant(1.0f);
        gear._minAcceleration = 10.0f;
        gear._maxAcceleration = 10.0f;
        auto settings = std::make_shared<PlayerCarMovementSettings>();
        settings->_averageSpeed = 20.0f;
        settings->_leftOffsetDuration = 0.5f;
        settings->_leftDurationBySpeedCurve = engine::Curve::Constant(1.0f);
        settings->_rightOffsetDuration = 0.5f;
        settings->_rightDurationBySpeedCurve = engine::Curve::Constant(1.0f);
        settings->_contusionSpeed = 5.0f;
        settings->_contusionDuration = 1.0f;
        settings->_gearInfos = {gear};
        return settings;
    }
};

template <>
struct engine::Authoring<RemoteConfigString, FlowTestTag> {
    static std::shared_ptr<RemoteConfigString> Make(std::string key, std::string defaultValue) {
        auto config = std::make_shared<RemoteConfigString>();
        config->_key = std::move(key);
        config->_defaultValue = std::move(defaultValue);
        return config;
    }
};

template <>
struct engine::Authoring<TrafficController, FlowTestTag> {
    static void Apply(TrafficController& traffic, TrafficGenerator& generator) {
        traffic._trafficGenerator = generator;
    }
};

template <>
struct engine::Authoring<PlayerCarLevelStartBehaviour, FlowTestTag> {
    static void Apply(PlayerCarLevelStartBehaviour& behaviour, engine::GameObject& outCar, engine::GameObject& inCar,
                      engine::Animator& animator, engine::GameObject& resultCamera) {
        behaviour._outCarObject = outCar;
        behaviour._inCarObject = inCar;
        behaviour._animator = animator;
        behaviour._resultCamera = resultCamera;
    }
};

template <>
struct engine::Authoring<PlayerCarLevelFinishBehaviour, FlowTestTag> {
    static void Apply(PlayerCarLevelFinishBehaviour& behaviour, engine::GameObject& outCar, engine::GameObject& inCar,
                      engine::GameObject& resultCamera, engine::Animator& animator) {
        behaviour._outCarObject = outCar;
        behaviour._inCarObject = inCar;
        behaviour._resultCamera = resultCamera;
        behaviour._animator = animator;
    }
};

template <>
struct engine::Authoring<PlayerCarUpgradesController, FlowTestTag> {
    /// Speed, acceleration and income tables of one level each; speed and acceleration with these
    /// coefficients.
    static void Apply(PlayerCarUpgradesController& upgrades, float speedCoeff, float accelerationCoeff) {
        auto speed = std::make_shared<PlayerUpgradeSettingsSpeed>();
        speed->_upgradeType = PlayerUpgradeType::Speed;
        speed->_typeName = "PlayerCarUpgradeSpeed";
        speed->_speedUpgradeInfos.resize(1);
        speed->_speedUpgradeInfos[0]._speedCoeff = speedCoeff;
        auto acceleration = std::make_shared<PlayerUpgradeSettingsAcceleration>();
        acceleration->_upgradeType = PlayerUpgradeType::Acceleration;
        acceleration->_typeName = "PlayerCarUpgradeAcceleration";
        acceleration->_accelerationUpgradeInfos.resize(1);
        acceleration->_accelerationUpgradeInfos[0]._accelerationCoeff = accelerationCoeff;
        auto income = std::make_shared<PlayerUpgradeSettingsIncome>();
        income->_upgradeType = PlayerUpgradeType::Income;
        income->_typeName = "PlayerCarUpgradeIncome";
        income->_incomeUpgradeInfos.resize(1);
        upgrades._upgradesSettings = {speed, acceleration, income};
    }
};

namespace {

template <class T>
using Author = engine::Authoring<T, FlowTestTag>;

constexpr float kDt = 1.0f / 64.0f;

/// Stands in for the traffic generator: counts what the traffic container asks of it.
class CountingTrafficGenerator final : public TrafficGenerator {
public:
    void GenerateTraffic(Level& /*level*/) override { ++generated; }
    void Stop() override {
        TrafficGenerator::Stop();
        ++stopped;
    }
    int generated = 0;
    int stopped = 0;
};

/// A car behaviour that records every level state it is handed, with the frame.
class StateLog final : public engine::Component, public IPlayerLevelStateBehaviour {
public:
    struct Entry {
        std::int64_t frame;
        LevelState state;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    void SetState(LevelState state) override { entries.push_back({GetTime().FrameCount(), state}); }
    [[nodiscard]] std::vector<LevelState> States() const {
        std::vector<LevelState> states;
        for (const Entry& entry : entries) states.push_back(entry.state);
        return states;
    }
    std::vector<Entry> entries;
};

/// Everything the flow tests build, with the tunables a test may change before Build().
class FlowWorld {
public:
    static constexpr float kStartDistance = 20.0f;
    static constexpr float kTargetDistance = 520.0f;
    static constexpr float kFinishDistance = 30.0f;
    static constexpr float kRoadWidth = 8.0f;
    static constexpr float kTopSpeed = 40.0f;
    static constexpr float kSpeedCoeff = 1.5f;
    static inline const engine::Pose kDrivingCamera{{0.0f, 2.0f, -6.0f}, engine::IdentityRotation()};
    static inline const engine::Pose kStartCamera{{3.0f, 1.0f, 5.0f}, engine::Euler(0.0f, 180.0f, 0.0f)};
    static inline const engine::Pose kEndCamera{{-4.0f, 3.0f, 2.0f}, engine::Euler(10.0f, 90.0f, 0.0f)};
    static inline const engine::Pose kFinishCamera{{0.0f, 10.0f, 0.0f}, engine::Euler(90.0f, 0.0f, 0.0f)};
    static inline const engine::Vector3 kStartOffset{0.0f, 0.0f, -5.0f};

    FlowWorld() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
            if (level != engine::LogLevel::Info) problems.emplace_back(message);
        });
        bezier::RoadPathDescription straight;
        straight.anchors.resize(2);
        straight.anchors[1].position = {0.0f, 0.0f, 1000.0f};
        roadPath = std::make_shared<const bezier::RoadPath>(straight);
        roadMesh = std::make_shared<const bezier::RoadMesh>(*roadPath,
                                                            bezier::RoadMeshSettings{kRoadWidth, 0.15f, 0.0f, 2.0f});
        SetStartSequence(Linear01(), 0.25f, 0.5f, 0.125f);
        // Coasting reaches the stop point half way through its 16 frames; the end camera takes 8.
        SetFinishSequence({kFinishDistance, engine::Curve::Linear({{0.0f, 0.0f}, {0.5f, 1.0f}}), 0.25f, kEndCamera,
                           Linear01(), 0.125f, 0.5f, 0.125f, kFinishCamera, 0.125f, Linear01()});
        controlType = Author<RemoteConfigString>::Make("control_type_remote", "tap");
        controlType->Enable(test.RemoteSettings());
    }
    FlowWorld(const FlowWorld&) = delete;
    FlowWorld& operator=(const FlowWorld&) = delete;
    ~FlowWorld() { engine::Log::SetSink({}); }

    static engine::Curve Linear01() { return engine::Curve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}}); }

    void SetStartSequence(engine::Curve curve, float duration, float factorToEnterCar, float delay) {
        auto settings = std::make_shared<StartLevelSceneSettings>();
        Author<StartLevelSceneSettings>::Apply(*settings, kStartOffset, kStartCamera, std::move(curve), duration,
                                               factorToEnterCar, delay);
        startSettings = settings;
    }
    void SetFinishSequence(Author<FinishLevelSceneSettings>::Fields fields) {
        auto settings = std::make_shared<FinishLevelSceneSettings>();
        Author<FinishLevelSceneSettings>::Apply(*settings, std::move(fields));
        finishSettings = settings;
    }

    /// The main scene, with `levelCount` level templates "level_0", "level_1", ...; the attempt
    /// is built by the game controller's start routine in the second frame.
    void Construct(int levelCount = 2) {
        MakeTemplates(levelCount);
        engine::Scene& scene = test.Scene();
        scene.Construct([&](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateObject("Main");
            engine::Transform* parent = &root.GetTransform();

            Author<PlayerCarUpgradesController>::Apply(
                s.CreateObject("Upgrades", parent).AddComponent<PlayerCarUpgradesController>(), kSpeedCoeff, 1.0f);

            engine::GameObject& trafficObject = s.CreateObject("Traffic", parent);
            trafficController = &trafficObject.AddComponent<TrafficController>();
            trafficGenerator = &trafficObject.AddComponent<CountingTrafficGenerator>();
            Author<TrafficController>::Apply(*trafficController, *trafficGenerator);

            levelsManager = &s.CreateObject("Levels", parent).AddComponent<LevelsManager>();
            Author<LevelsManager>::Apply(*levelsManager, levelTemplates);
            auto& cars = s.CreateObject("Cars", parent).AddComponent<PlayerCarsController>();
            Author<PlayerCarsController>::Apply(
                cars, {{carTemplates[0], GameController::kTapCarId}, {carTemplates[1], GameController::kSwipeCarId}});

            MakeScreens(s, *parent);
            restartButton = &s.CreateObject("RestartButton", parent).AddComponent<RestartButton>();

            engine::GameObject& bar = s.CreateObject("ProgressBar", parent);
            bar.SetActive(false);
            minMarker = &s.CreateObject("Min", &bar.GetTransform()).GetTransform();
            minMarker->SetPosition({-100.0f, 0.0f, 0.0f});
            maxMarker = &s.CreateObject("Max", &bar.GetTransform()).GetTransform();
            maxMarker->SetPosition({100.0f, 0.0f, 0.0f});
            marker = &s.CreateObject("Marker", &bar.GetTransform()).GetTransform();
            progressBar = &bar.AddComponent<GUIProgressBar>();
            Author<GUIProgressBar>::Apply(*progressBar, *minMarker, *maxMarker, *marker);

            gameController = &s.CreateObject("GameController", parent).AddComponent<GameController>();
            Author<GameController>::Apply(*gameController, *levelsManager, cars, controllerTemplates, controlType,
                                          *trafficController);
            return root;
        });
    }

    /// Construct, then run until the first attempt is built.
    void Build(int levelCount = 2) {
        Construct(levelCount);
        Step(2);
        ASSERT_NE(gameController->Level(), nullptr) << "the first attempt was not built";
    }

    void Step(int frames = 1) { test.Step(frames, kDt); }
    [[nodiscard]] std::int64_t Frame() { return test.Scene().GetTime().FrameCount(); }
    [[nodiscard]] engine::Prefs& Prefs() { return test.Prefs(); }

    [[nodiscard]] Level& CurrentLevel() const { return *gameController->Level(); }
    [[nodiscard]] PlayerController& Controller() const { return *CurrentLevel().PlayerController(); }
    [[nodiscard]] PlayerMovementController& Movement() const {
        return *Controller().GetGameObject().GetComponent<PlayerMovementController>();
    }
    [[nodiscard]] PlayerCar& Car() const { return *Controller().GetGameObject().GetComponentInChildren<PlayerCar>(); }
    [[nodiscard]] StateLog& States() const { return *Car().GetGameObject().GetComponent<StateLog>(); }
    [[nodiscard]] engine::GameObject& CarPart(std::string_view name) const {
        return *Car().GetGameObject().FindChild(name);
    }
    [[nodiscard]] engine::Transform& CameraTransform() const {
        return Car().GetGameObject().FindChild("Camera")->GetTransform();
    }
    [[nodiscard]] engine::Animator& CarAnimator() const {
        return *Car().GetGameObject().GetComponent<engine::Animator>();
    }
    [[nodiscard]] GUIScreen* ActiveScreen() const { return GUIManager::Instance().ActiveScreen(); }

    void Tap() { mainScreen->OnTapToStartClickHandler(); }
    /// Taps and runs the start sequence until the level is in Move.
    void DriveOff() {
        Tap();
        ASSERT_TRUE(test.StepUntil([this] { return CurrentLevel().CurrentState() == LevelState::Move; }, 200, kDt));
    }
    /// The movement model reporting `distance`, as it does at the end of its frame.
    void Report(float distance) {
        Movement().SetTravelledDistance(distance);
        Movement().OnCurrentDistanceChanged.Raise(distance);
    }
    /// Stops the movement model's own frames, so only Report moves the level on.
    void HoldMovementModel() { Movement().SetEnabled(false); }

    /// Tears the scene down and checks that no static event kept a handler.
    void TearDown() {
        test.TearDown();
        EXPECT_EQ(testing_support::StaticEventsWithHandlers(), std::vector<std::string>{});
    }

    testing_support::GameTestScene test;
    std::shared_ptr<RemoteConfigString> controlType;
    std::shared_ptr<const bezier::RoadPath> roadPath;
    std::shared_ptr<const bezier::RoadMesh> roadMesh;
    std::shared_ptr<const StartLevelSceneSettings> startSettings;
    std::shared_ptr<const FinishLevelSceneSettings> finishSettings;
    /// Warnings and errors logged since the world was made.
    std::vector<std::string> problems;

    std::deque<engine::Template> templates;
    std::vector<LevelTemplate> levelTemplates;
    std::vector<const engine::Template*> carTemplates;
    std::vector<PlayerControllerTemplate> controllerTemplates;

    GameController* gameController = nullptr;
    LevelsManager* levelsManager = nullptr;
    TrafficController* trafficController = nullptr;
    CountingTrafficGenerator* trafficGenerator = nullptr;
    MainScreen* mainScreen = nullptr;
    engine::Text* levelLabel = nullptr;
    GUIScreen* gameScreen = nullptr;
    ResultScreen* resultScreen = nullptr;
    RestartButton* restartButton = nullptr;
    GUIProgressBar* progressBar = nullptr;
    engine::Transform* minMarker = nullptr;
    engine::Transform* maxMarker = nullptr;
    engine::Transform* marker = nullptr;

private:
    void MakeTemplates(int levelCount) {
        const engine::Template& finish = templates.emplace_back(
            "finish", [](engine::Scene& s) -> engine::GameObject& { return s.CreateObject("Finish"); });
        for (int i = 0; i < levelCount; ++i) {
            const std::string id = "level_" + std::to_string(i);
            const engine::Template& level =
                templates.emplace_back(id, [this, id, &finish](engine::Scene& s) -> engine::GameObject& {
                    engine::GameObject& root = s.CreateObject(id);
                    Author<Level>::Apply(root.AddComponent<Level>(),
                                         {id, roadPath, roadMesh, kTargetDistance, kStartDistance, startSettings,
                                          finishSettings, &finish, engine::Color{0.1f, 0.2f, 0.3f, 1.0f}});
                    return root;
                });
            levelTemplates.push_back({&level, id});
        }

        auto animatorController = std::make_shared<const engine::AnimatorController>(CarAnimatorController());
        const auto movementSettings = Author<PlayerCarMovementSettings>::OneGear(kTopSpeed);
        for (const std::string& id : {GameController::kTapCarId, GameController::kSwipeCarId}) {
            carTemplates.push_back(&templates.emplace_back(
                id, [id, animatorController, movementSettings](engine::Scene& s) -> engine::GameObject& {
                    return MakeCar(s, id, animatorController, movementSettings);
                }));
        }

        for (const char* type : {"tutorial", "tap", "swipe"}) {
            const std::string controlType = type;
            const engine::Template& controller = templates.emplace_back(
                "controller_" + controlType, [controlType](engine::Scene& s) -> engine::GameObject& {
                    engine::GameObject& root = s.CreateObject("controller_" + controlType);
                    Author<PlayerController>::Apply(root.AddComponent<PlayerController>(), controlType);
                    root.AddComponent<PlayerMovementController>();
                    root.AddComponent<PlayerLevelStatesController>();
                    return root;
                });
            controllerTemplates.push_back({&controller, controlType});
        }
    }

    /// The car's animator: "Start" moves Outside → Inside → InsideAgain (so a repeated trigger
    /// shows), "Finish" parks from anywhere.
    static engine::AnimatorController CarAnimatorController() {
        engine::AnimatorController controller;
        controller.name = "car";
        for (const char* state : {"Outside", "Inside", "InsideAgain", "Parked"})
            controller.states.push_back({state, {}});
        controller.triggers = {"Start", "Finish"};
        controller.transitions = {{"Outside", "Inside", "Start", {}, std::nullopt},
                                  {"Inside", "InsideAgain", "Start", {}, std::nullopt},
                                  {std::nullopt, "Parked", "Finish", {}, std::nullopt}};
        return controller;
    }

    static engine::GameObject& MakeCar(engine::Scene& s, const std::string& id,
                                       const std::shared_ptr<const engine::AnimatorController>& animatorController,
                                       const std::shared_ptr<const PlayerCarMovementSettings>& movementSettings) {
        engine::GameObject& root = s.CreateObject(id);
        Author<PlayerCar>::Apply(root.AddComponent<PlayerCar>(), id, movementSettings);
        engine::GameObject& outCar = s.CreateObject("OutCar", &root.GetTransform());
        engine::GameObject& inCar = s.CreateObject("InCar", &root.GetTransform());
        engine::GameObject& resultCamera = s.CreateObject("ResultCamera", &root.GetTransform());
        engine::GameObject& camera = s.CreateObject("Camera", &root.GetTransform());
        camera.AddComponent<engine::Camera>();
        camera.GetTransform().SetLocalPosition(kDrivingCamera.position);
        camera.GetTransform().SetLocalRotation(kDrivingCamera.rotation);
        auto& animator = root.AddComponent<engine::Animator>(animatorController);
        Author<PlayerCarLevelStartBehaviour>::Apply(root.AddComponent<PlayerCarLevelStartBehaviour>(), outCar, inCar,
                                                    animator, resultCamera);
        Author<PlayerCarLevelFinishBehaviour>::Apply(root.AddComponent<PlayerCarLevelFinishBehaviour>(), outCar, inCar,
                                                     resultCamera, animator);
        root.AddComponent<StateLog>();
        return root;
    }

    void MakeScreens(engine::Scene& s, engine::Transform& parent) {
        engine::GameObject& ui = s.CreateObject("UI", &parent);
        engine::GameObject& main = s.CreateObject("MainScreen", &ui.GetTransform());
        mainScreen = &main.AddComponent<MainScreen>();
        Author<GUIScreen>::Apply(*mainScreen, ScreenTypes::Main);
        levelLabel = &s.CreateObject("LevelLabel", &main.GetTransform()).AddComponent<engine::Text>();
        Author<MainScreen>::Apply(*mainScreen, *levelLabel);

        gameScreen = &s.CreateObject("GameScreen", &ui.GetTransform()).AddComponent<GUIScreen>();
        Author<GUIScreen>::Apply(*gameScreen, ScreenTypes::Game);
        resultScreen = &s.CreateObject("ResultScreen", &ui.GetTransform()).AddComponent<ResultScreen>();
        Author<GUIScreen>::Apply(*resultScreen, ScreenTypes::Result);

        auto& manager = ui.AddComponent<GUIManager>();
        Author<GUIManager>::Apply(manager, {mainScreen, gameScreen, resultScreen});
    }
};

}  // namespace

namespace {

/// Records every raise of a static event while it lives.
template <class... Args>
class Recorder {
public:
    explicit Recorder(engine::Event<Args...>& event) : _event(event) {
        _event.template Subscribe<&Recorder::Record>(this);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() { _event.template Unsubscribe<&Recorder::Record>(this); }

    void Record(Args... args) { calls.emplace_back(args...); }

    std::vector<std::tuple<std::decay_t<Args>...>> calls;

private:
    engine::Event<Args...>& _event;
};

}  // namespace
