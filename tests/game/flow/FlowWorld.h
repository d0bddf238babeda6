/*
 * Builds a playable scene from code-made templates and steps it frame by frame, so that flow tests
 * can watch levels, cars, screens and traffic react. The Authoring specializations write the
 * components' underscore fields directly, and FlowWorld uses them while it creates objects. A test
 * first adjusts the sequences, then calls Build, drives the flow with Tap, Step or Report, and
 * ends with TearDown. Two recording components, one on the traffic object and one on the car, keep
 * what the flow asked of them. The scene owns the objects; the world holds plain pointers to them
 * and owns the templates they are made from.
 */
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
#include <utility>
#include <vector>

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
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/progression/PlayerCarUpgradesController.h"
#include "game/progression/ResultScreen.h"
#include "game/services/RemoteConfigString.h"
#include "game/traffic/TrafficController.h"
#include "game/traffic/TrafficGenerator.h"
#include "support/EventRecorder.h"
#include "support/GameTestScene.h"
#include "support/LevelBuilder.h"
#include "support/PlayerCarBuilder.h"
#include "support/RemoteConfigBuilder.h"
#include "support/StaticEvents.h"
#include "support/UpgradesBuilder.h"

namespace {
// Being in the anonymous namespace, the tag is a different type in each test file, so the
// specializations below do not clash when several files include this header.
struct FlowTestTag {};
/// For the one authoring both car sequence behaviours share.
struct FlowCarSequenceTag {};
}  // namespace

// Googletest finds PrintTo by argument-dependent lookup, which does not look inside an anonymous
// namespace, so this stands outside it and is inline instead.
inline void PrintTo(LevelState state, std::ostream* os) { *os << "LevelState " << static_cast<int>(state); }

// ---- Authored fields, filled the way content would fill them ----

template <>
struct engine::Authoring<Level, FlowTestTag> {
    /// What a level holds besides its road, which support/LevelBuilder.h lays.
    struct Fields {
        // MakeTemplates fills this struct by position, so the order of the fields is part of its
        // interface.
        std::string id;
        std::shared_ptr<const StartLevelSceneSettings> start;
        std::shared_ptr<const FinishLevelSceneSettings> finish;
        // Not owned: it points at the finish template in FlowWorld::templates, which has to
        // outlive the levels.
        const engine::Template* finishPrefab = nullptr;
        engine::Color fog;
    };
    static void Apply(Level& level, Fields fields) {
        level._id = std::move(fields.id);
        level._startLevelSceneSettings = std::move(fields.start);
        level._finishLevelSceneSettings = std::move(fields.finish);
        level._finishPrefab = fields.finishPrefab;
        level._fogCollor = fields.fog;
    }
};

template <>
struct engine::Authoring<StartLevelSceneSettings, FlowTestTag> {
    // The last three parameters are all floats, so swapped arguments still compile; the order is
    // move duration, enter-car factor, delay.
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
    // Filled by position in FlowWorld's constructor. Several neighbours share a type, so a field
    // moved here without changing the initializer there can shift values silently.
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
    // Takes the base class because the screen type is stored there; MakeScreens passes the main
    // and result screens through it as well.
    static void Apply(GUIScreen& screen, ScreenTypes type) { screen._screenType = type; }
};

template <>
struct engine::Authoring<MainScreen, FlowTestTag> {
    static void Apply(MainScreen& screen, engine::Text& label) { screen._levelLabel = label; }
};

template <>
struct engine::Authoring<GUIManager, FlowTestTag> {
    static void Apply(GUIManager& manager, const std::vector<GUIScreen*>& screens) {
        // Assigning from iterators converts each raw pointer to whatever element type the
        // manager's list uses.
        manager._screens.assign(screens.begin(), screens.end());
    }
};

template <>
struct engine::Authoring<GUIProgressBar, FlowTestTag> {
    // Three parameters of one type: the lower end, the upper end, then the part that moves between
    // them.
    static void Apply(GUIProgressBar& bar, engine::Transform& min, engine::Transform& max, engine::Transform& marker) {
        bar._minPositionTransform = min;
        bar._maxPositionTransform = max;
        bar._movingTransform = marker;
    }
};

template <>
struct engine::Authoring<LevelsManager, FlowTestTag> {
    // Taken by value, so the world keeps its own list when Construct passes levelTemplates.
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
struct engine::Authoring<TrafficController, FlowTestTag> {
    static void Apply(TrafficController& traffic, TrafficGenerator& generator) {
        traffic._trafficGenerator = generator;
    }
};

/// The start and the finish behaviours show and hide the same car parts.
template <class CarSequenceBehaviour>
struct engine::Authoring<CarSequenceBehaviour, FlowCarSequenceTag> {
    static void Apply(CarSequenceBehaviour& behaviour, engine::GameObject& outCar, engine::GameObject& inCar,
                      engine::GameObject& resultCamera, engine::Animator& animator) {
        behaviour._outCarObject = outCar;
        behaviour._inCarObject = inCar;
        behaviour._resultCamera = resultCamera;
        behaviour._animator = animator;
    }
};

namespace {

template <class T>
using Author = engine::Authoring<T, FlowTestTag>;
using testing_support::Recorder;
using testing_support::SharedAuthoring;

// A power of two, so binary floats hold it and its small multiples exactly: 0.25 s is 16 frames
// and 0.125 s is 8. Durations that are not multiples of 1/64 would lose that.
constexpr float kDt = 1.0f / 64.0f;

/// Stands in for the traffic generator: counts what the traffic container asks of it, and notes
/// the stored level index that traffic difficulty would be chosen by.
class CountingTrafficGenerator final : public TrafficGenerator {
public:
    // Spawns nothing. The index is read from the prefs at the moment of the call, so it shows
    // whether the flow stored the level before asking for traffic. Zero is both the starting value
    // and the fallback for an absent key, so check `generated` as well.
    void GenerateTraffic(Level& /*level*/) override {
        ++generated;
        levelIndex = GetScene().GetService<engine::Prefs>().GetInt(PrefsKeys::LEVEL_INDEX, 0);
    }
    void Stop() override {
        // The base class still does its own stopping; the count is added on top of it.
        TrafficGenerator::Stop();
        ++stopped;
    }
    int generated = 0;
    int stopped = 0;
    int levelIndex = 0;
};

/// A car behaviour that records every level state it is handed, with the frame.
class StateLog final : public engine::Component, public IPlayerLevelStateBehaviour {
public:
    struct Entry {
        std::int64_t frame;
        LevelState state;
        // Lets a test compare whole vectors of entries, frames included.
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // Nothing is merged: a state handed over twice gives two entries, so repeated notifications
    // show up.
    void SetState(LevelState state) override { entries.push_back({GetTime().FrameCount(), state}); }
    // Drops the frames, for tests where the order of the states matters but not their timing.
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
    // Start and target are 500 units apart, and both lie within the 1000-unit road laid below.
    static constexpr float kStartDistance = 20.0f;
    static constexpr float kTargetDistance = 520.0f;
    static constexpr float kFinishDistance = 30.0f;
    static constexpr float kRoadWidth = 8.0f;
    static constexpr float kTopSpeed = 40.0f;
    static constexpr float kSpeedCoeff = 1.5f;
    // The four camera poses differ in position and rotation, so a test can tell which one the
    // camera has reached.
    static inline const engine::Pose kDrivingCamera{{0.0f, 2.0f, -6.0f}, engine::IdentityRotation()};
    static inline const engine::Pose kStartCamera{{3.0f, 1.0f, 5.0f}, engine::Euler(0.0f, 180.0f, 0.0f)};
    static inline const engine::Pose kEndCamera{{-4.0f, 3.0f, 2.0f}, engine::Euler(10.0f, 90.0f, 0.0f)};
    static inline const engine::Pose kFinishCamera{{0.0f, 10.0f, 0.0f}, engine::Euler(90.0f, 0.0f, 0.0f)};
    static inline const engine::Vector3 kStartOffset{0.0f, 0.0f, -5.0f};

    FlowWorld() {
        // Installed before anything else is set up, so warnings from the remaining setup are
        // caught too. The sink is shared by the whole process and captures `this`, so two worlds
        // alive at once would disturb each other: the newer replaces the sink, and whichever dies
        // first clears it.
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
            if (level != engine::LogLevel::Info) problems.emplace_back(message);
        });
        // In frames: the camera move takes 0.25 * 64 = 16 and the delay 0.125 * 64 = 8.
        SetStartSequence(Linear01(), 0.25f, 0.5f, 0.125f);
        // Coasting reaches the stop point half way through its 16 frames; the end camera takes 8.
        SetFinishSequence({kFinishDistance, engine::Curve::Linear({{0.0f, 0.0f}, {0.5f, 1.0f}}), 0.25f, kEndCamera,
                           Linear01(), 0.125f, 0.5f, 0.125f, kFinishCamera, 0.125f, Linear01()});
        // Made here because Construct hands this same object to the game controller. The value
        // "tap" matches the type of one of the controller templates.
        controlType = SharedAuthoring<RemoteConfig>::Make<RemoteConfigString>("control_type_remote", "tap");
        controlType->Enable(test.RemoteSettings());
    }
    // A copy would leave the log sink pointing at the world it was copied from.
    FlowWorld(const FlowWorld&) = delete;
    FlowWorld& operator=(const FlowWorld&) = delete;
    // Runs before the members are destroyed, so a message logged while they go cannot reach the
    // dead `problems` list.
    ~FlowWorld() { engine::Log::SetSink({}); }

    static engine::Curve Linear01() { return engine::Curve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}}); }

    // Replaces the settings object instead of changing it. Level templates read the pointer when
    // they are instantiated, so call this before Build; later calls affect just the levels created
    // afterwards, and those already built keep the old object.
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
        // Has to come first, as the code below indexes carTemplates and copies the level and
        // controller lists.
        MakeTemplates(levelCount);
        engine::Scene& scene = test.Scene();
        scene.Construct([&](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateObject("Main");
            engine::Transform* parent = &root.GetTransform();

            // Speed, acceleration and income tables of one level each.
            testing_support::AddUpgradesRegistry(s,
                                                 {testing_support::SpeedUpgradeTable({{.coeff = kSpeedCoeff}}),
                                                  testing_support::AccelerationUpgradeTable({{.coeff = 1.0f}}),
                                                  testing_support::IncomeUpgradeTable({testing_support::UpgradeRow{}})},
                                                 parent);

            engine::GameObject& trafficObject = s.CreateObject("Traffic", parent);
            trafficController = &trafficObject.AddComponent<TrafficController>();
            trafficGenerator = &trafficObject.AddComponent<CountingTrafficGenerator>();
            Author<TrafficController>::Apply(*trafficController, *trafficGenerator);

            levelsManager = &s.CreateObject("Levels", parent).AddComponent<LevelsManager>();
            Author<LevelsManager>::Apply(*levelsManager, levelTemplates);
            auto& cars = s.CreateObject("Cars", parent).AddComponent<PlayerCarsController>();
            // Index 0 is the tap car and 1 the swipe car, the order in which MakeTemplates adds
            // them.
            Author<PlayerCarsController>::Apply(
                cars, {{carTemplates[0], GameController::kTapCarId}, {carTemplates[1], GameController::kSwipeCarId}});

            MakeScreens(s, *parent);
            restartButton = &s.CreateObject("RestartButton", parent).AddComponent<RestartButton>();

            engine::GameObject& bar = s.CreateObject("ProgressBar", parent);
            // Starts hidden, so a test that finds the bar active knows something in the flow
            // switched it on.
            bar.SetActive(false);
            minMarker = &s.CreateObject("Min", &bar.GetTransform()).GetTransform();
            // The two ends span x from -100 to 100, so a fraction f of the way lies at -100 + 200
            // * f; a quarter is -50.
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

    // Looked up afresh on each call, so this and the accessors built on it follow the level the
    // game controller holds now. They dereference without a check, so they need a built attempt; a
    // reference kept by a test may belong to an earlier one.
    [[nodiscard]] Level& CurrentLevel() const { return *gameController->Level(); }
    [[nodiscard]] PlayerController& Controller() const { return *CurrentLevel().PlayerController(); }
    [[nodiscard]] PlayerMovementController& Movement() const {
        return *Controller().GetGameObject().GetComponent<PlayerMovementController>();
    }
    // Searches below the controller's object: the controller templates contain no car, so it is
    // there once the flow has put one under it.
    [[nodiscard]] PlayerCar& Car() const { return *Controller().GetGameObject().GetComponentInChildren<PlayerCar>(); }
    [[nodiscard]] StateLog& States() const { return *Car().GetGameObject().GetComponent<StateLog>(); }
    // The name must be one that MakeCar gives a child, such as "OutCar" or "InCar"; an unknown
    // name leads to a null dereference.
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

    // Calls the screen's handler directly, so neither the hit test nor the pointer queue takes
    // part.
    void Tap() { mainScreen->OnTapToStartClickHandler(); }
    /// Taps and runs the start sequence until the level is in Move.
    void DriveOff() {
        Tap();
        // The limit of 200 frames is 3.125 s. The default sequence has a 16-frame camera move and
        // an 8-frame delay, so it fits easily; a test with a much longer one has to step by
        // itself.
        ASSERT_TRUE(test.StepUntil([this] { return CurrentLevel().CurrentState() == LevelState::Move; }, 200, kDt));
    }
    /// The movement model reporting `distance`, as it does at the end of its frame.
    void Report(float distance) {
        // Stored before the event is raised, so a handler that reads the distance back from the
        // model gets the value it was passed.
        Movement().SetTravelledDistance(distance);
        Movement().OnCurrentDistanceChanged.Raise(distance);
    }
    /// Stops the movement model's own frames, so only Report moves the level on.
    void HoldMovementModel() { Movement().SetEnabled(false); }

    /// Tears the scene down and checks that no static event kept a handler.
    void TearDown() {
        // The scene goes first, because components release their static subscriptions while it is
        // torn down; checking earlier would count handlers still in use. The world's pointers to
        // scene objects must not be used afterwards.
        test.TearDown();
        testing_support::ExpectNoStaticEventHandlers();
    }

    testing_support::GameTestScene test;
    std::shared_ptr<RemoteConfigString> controlType;
    /// The straight road every level is laid on.
    const testing_support::Road road = testing_support::StraightRoad(1000.0f, {kRoadWidth, 0.15f, 0.0f, 2.0f});
    std::shared_ptr<const StartLevelSceneSettings> startSettings;
    std::shared_ptr<const FinishLevelSceneSettings> finishSettings;
    /// Warnings and errors logged since the world was made.
    std::vector<std::string> problems;

    // A deque, because emplace_back leaves references to its elements valid. The lists below and
    // the level builders keep addresses of these templates, which a growing vector would
    // invalidate.
    std::deque<engine::Template> templates;
    std::vector<LevelTemplate> levelTemplates;
    std::vector<const engine::Template*> carTemplates;
    std::vector<PlayerControllerTemplate> controllerTemplates;

    // Null until Construct fills them in. The scene owns the objects.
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
        // Refers to the element inside the deque, so the level builders may capture it by
        // reference and still use it after this function has returned.
        const engine::Template& finish = templates.emplace_back(
            "finish", [](engine::Scene& s) -> engine::GameObject& { return s.CreateObject("Finish"); });
        for (int i = 0; i < levelCount; ++i) {
            const std::string id = "level_" + std::to_string(i);
            const engine::Template& level =
                templates.emplace_back(id, [this, id, &finish](engine::Scene& s) -> engine::GameObject& {
                    engine::GameObject& root = s.CreateObject(id);
                    Level& level = root.AddComponent<Level>();
                    SharedAuthoring<Level>::LayRoad(level, road, kStartDistance, kTargetDistance);
                    Author<Level>::Apply(level, {id, startSettings, finishSettings, &finish,
                                                 engine::Color{0.1f, 0.2f, 0.3f, 1.0f}});
                    return root;
                });
            levelTemplates.push_back({&level, id});
        }

        // One controller description serves both car templates and the cars made from them; it is
        // const, and the builders share ownership through their captures.
        auto animatorController = std::make_shared<const engine::AnimatorController>(CarAnimatorController());
        // One gear up to the top speed pulling 10 units/s², cruising at 20 units/s.
        const auto movementSettings = SharedAuthoring<PlayerCarMovementSettings>::Make(
            {.averageSpeed = 20.0f,
             .rightOffsetDuration = 0.5f,
             .contusionDuration = 1.0f,
             .gears = {{kTopSpeed, 1.0f, 10.0f, 10.0f}}});
        // This order is relied on: Construct pairs carTemplates[0] with the tap car and
        // carTemplates[1] with the swipe car.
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
                    SharedAuthoring<PlayerController>::Apply(root.AddComponent<PlayerController>(), controlType);
                    // Movement sits on the same object as the PlayerController, where
                    // FlowWorld::Movement looks for it.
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
        // An empty source state means the transition applies from whichever state is current.
        // InsideAgain has no "Start" transition, so a third trigger looks the same as a second.
        controller.transitions = {{"Outside", "Inside", "Start", {}, std::nullopt},
                                  {"Inside", "InsideAgain", "Start", {}, std::nullopt},
                                  {std::nullopt, "Parked", "Finish", {}, std::nullopt}};
        return controller;
    }

    // Static, so the car builders need no pointer to the world. The child names are a contract
    // with CarPart and CameraTransform, which find the parts by name.
    static engine::GameObject& MakeCar(engine::Scene& s, const std::string& id,
                                       const std::shared_ptr<const engine::AnimatorController>& animatorController,
                                       const std::shared_ptr<const PlayerCarMovementSettings>& movementSettings) {
        engine::GameObject& root = s.CreateObject(id);
        SharedAuthoring<PlayerCar>::Apply(root.AddComponent<PlayerCar>(), id, movementSettings);
        engine::GameObject& outCar = s.CreateObject("OutCar", &root.GetTransform());
        engine::GameObject& inCar = s.CreateObject("InCar", &root.GetTransform());
        engine::GameObject& resultCamera = s.CreateObject("ResultCamera", &root.GetTransform());
        engine::GameObject& camera = s.CreateObject("Camera", &root.GetTransform());
        camera.AddComponent<engine::Camera>();
        // The local pose before any sequence runs, so tests can compare against kDrivingCamera to
        // see whether the camera is back in its driving place.
        camera.GetTransform().SetLocalPosition(kDrivingCamera.position);
        camera.GetTransform().SetLocalRotation(kDrivingCamera.rotation);
        auto& animator = root.AddComponent<engine::Animator>(animatorController);
        // Start and finish behaviours get the same four objects, so what one shows or hides is
        // what the other finds. The parts and the animator must therefore exist before either is
        // authored.
        engine::Authoring<PlayerCarLevelStartBehaviour, FlowCarSequenceTag>::Apply(
            root.AddComponent<PlayerCarLevelStartBehaviour>(), outCar, inCar, resultCamera, animator);
        engine::Authoring<PlayerCarLevelFinishBehaviour, FlowCarSequenceTag>::Apply(
            root.AddComponent<PlayerCarLevelFinishBehaviour>(), outCar, inCar, resultCamera, animator);
        // Has to be on the car's root, since States() looks for it on the object that holds
        // PlayerCar.
        root.AddComponent<StateLog>();
        return root;
    }

    void MakeScreens(engine::Scene& s, engine::Transform& parent) {
        engine::GameObject& ui = s.CreateObject("UI", &parent);
        engine::GameObject& main = s.CreateObject("MainScreen", &ui.GetTransform());
        mainScreen = &main.AddComponent<MainScreen>();
        // The type goes in through the base class, and the label separately below, because the two
        // fields are authored by different specializations.
        Author<GUIScreen>::Apply(*mainScreen, ScreenTypes::Main);
        levelLabel = &s.CreateObject("LevelLabel", &main.GetTransform()).AddComponent<engine::Text>();
        Author<MainScreen>::Apply(*mainScreen, *levelLabel);

        gameScreen = &s.CreateObject("GameScreen", &ui.GetTransform()).AddComponent<GUIScreen>();
        Author<GUIScreen>::Apply(*gameScreen, ScreenTypes::Game);
        resultScreen = &s.CreateObject("ResultScreen", &ui.GetTransform()).AddComponent<ResultScreen>();
        Author<GUIScreen>::Apply(*resultScreen, ScreenTypes::Result);

        // Added after the three screens because its list takes their pointers, which are null
        // until they are created above.
        auto& manager = ui.AddComponent<GUIManager>();
        Author<GUIManager>::Apply(manager, {mainScreen, gameScreen, resultScreen});
    }
};

}  // namespace
