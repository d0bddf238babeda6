/*
 * Builds the game's main scene from the shipped content and plays it frame by frame, checking
 * screens, purchases, sounds, camera effects, rewards and attribution. The content library is
 * loaded once for the suite, while each test gets its own scene, clock and SDK services from the
 * fixture. A test sets stored preferences first where it needs them, builds the scene, steps
 * frames so that start routines and clicks take effect, then finds objects by name and reads their
 * components or labels. The game's singletons and static events outlive a scene, so one scene must
 * be torn down before another is built, and the fixture checks that no static handler is left
 * behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "authoring/ContentLibrary.h"
#include "authoring/MainScene.h"
#include "engine/core/Log.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/MuteSetting.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GUIManager.h"
#include "game/flow/GameController.h"
#include "game/flow/Level.h"
#include "game/flow/LevelState.h"
#include "game/flow/MainScreen.h"
#include "game/flow/PrefsKeys.h"
#include "game/flow/ScreenTypes.h"
#include "game/player/GameScreen.h"
#include "game/player/PlayerController.h"
#include "game/progression/ResultInfo.h"
#include "game/progression/ResultScreen.h"
#include "game/services/AdvertisingManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/LocalClock.h"
#include "game/services/UnitIds.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/attribution/AttributionSdk.h"
#include "support/GameTestScene.h"
#include "support/StaticEvents.h"

namespace {

using ::testing::IsEmpty;

/// Collects what the game logs, for checking that nothing went wrong.
class LogCapture {
public:
    // The sink holds this object's address, so the capture has to stay where it is until the
    // destructor takes the sink out again. In the tests it is a local variable and ends with the
    // test body, so messages logged during the fixture's TearDown are not collected.
    LogCapture() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
            // Any level other than Info counts as a problem. The view is stored as a string
            // because its characters need not outlive the call.
            if (level != engine::LogLevel::Info) _problems.emplace_back(message);
        });
    }
    // A copy would not receive messages, and its destructor would remove the sink the original
    // still relies on.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Without this the log would go on calling into a destroyed object.
    ~LogCapture() { engine::Log::SetSink({}); }

    // Returned by reference, so the list is to be read while the capture is alive.
    [[nodiscard]] const std::vector<std::string>& Problems() const { return _problems; }

private:
    std::vector<std::string> _problems;
};

// Time stands still however many frames a test runs, so nothing that reads the clock depends on
// the day or hour of the run.
class FixedClock final : public LocalClock {
public:
    [[nodiscard]] std::chrono::local_seconds Now() const override { return kNow; }

    // A local day begins at midnight, so adding twelve hours gives noon. It is static so that
    // RecordTime can read it without a clock object.
    static constexpr std::chrono::local_seconds kNow{std::chrono::local_days{std::chrono::year{2024} / 3 / 10} +
                                                     std::chrono::hours{12}};
};

// Gives the SDK services the same instant as the game's clock; the seconds widen to milliseconds
// without loss.
sdk::LocalMilliseconds RecordTime() { return FixedClock::kNow; }

// Order matters here: services are provided in SetUp before a scene is built, and the scene goes
// before the services do.
class MainSceneTest : public ::testing::Test {
protected:
    // Content is loaded before any scene exists: the loader checks animators in a scene of its own.
    static void SetUpTestSuite() {
        // Gathers what went wrong while loading, so that a failed load prints the reasons and not
        // just a null pointer.
        engine::ContentReport report;
        _content = authoring::LoadContent(PL_SHIPPED_CONTENT_DIR, report);
        ASSERT_NE(_content, nullptr) << report.Format();
    }
    // Frees the library after the last test of the suite rather than at program exit, when other
    // statics are being destroyed too.
    static void TearDownTestSuite() { _content.reset(); }

    void SetUp() override {
        _game.Scene().ProvideService(_analytics);
        _game.Scene().ProvideService(_attribution);
        // Naming LocalClock registers the clock under the interface; deduced from the argument,
        // the type would be FixedClock.
        _game.Scene().ProvideService<LocalClock>(_clock);
    }

    void TearDown() override {
        // The scene has to go first, since its components may still hold handlers on the static
        // events checked next. A handler left there would reach into the following test.
        // AttributionConnectsOnlyWithAKey has already torn the scene down by this point, so a
        // second call must do no harm.
        _game.TearDown();
        EXPECT_THAT(testing_support::StaticEventsWithHandlers(), IsEmpty());
    }

    /// Builds the scene and runs the frames in which the game builds its first attempt.
    void BuildAndStart(const authoring::MainSceneOptions& options = {}) {
        // Preferences a test wants in force from the start must be written before this call.
        authoring::BuildMainScene(_game.Scene(), *_content, options);
        _game.Step(3);
    }

    /// Presses and releases the active button of that name, then runs the frame that delivers it.
    void Click(const char* buttonName) {
        engine::UISystem& ui = _game.Scene().GetUI();
        // Looks among active buttons, so a click on a hidden screen's button fails instead of
        // passing unnoticed.
        engine::Button* button = ui.FindActiveButton(buttonName);
        // A fatal failure leaves just this function; the calling test carries on with its next
        // line.
        ASSERT_NE(button, nullptr) << buttonName;
        const engine::Vector2 centre =
            engine::UISystem::ScreenCentre(*button->GetGameObject().GetComponent<engine::UIRect>());
        // Down and up use the same pointer and the same spot and are queued before one step, so a
        // single frame receives the whole click.
        ui.QueuePointerDown(0, centre);
        ui.QueuePointerUp(0, centre);
        _game.Step();
    }

    template <class T>
    T* ComponentOn(const char* objectName) {
        // Null means that either the object or the component is missing. Callers that dereference
        // the result directly count on the scene having both.
        engine::GameObject* object = _game.Scene().Find(objectName);
        return object ? object->GetComponent<T>() : nullptr;
    }

    /// The text of the label at `path` below the object called `objectName`.
    [[nodiscard]] std::string Label(const char* objectName, const char* path = "") {
        const engine::GameObject* object = _game.Scene().Find(objectName);
        // With an empty path the object's own text is read, as in Label("MoneyValue"); otherwise
        // the child's, as in Label("SpeedUpgradeButton", "Price").
        if (object && *path) object = object->FindChild(path);
        const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        // A missing label yields a text naming the place, so the comparison fails with a readable
        // message instead of a crash.
        return text ? text->GetText() : "<no label at " + std::string(objectName) + "/" + path + ">";
    }

    static inline std::shared_ptr<const authoring::ContentLibrary> _content;
    // The services outlive the scene, which _game tears down first.
    testing_support::TemporaryDirectory _dataDirectory;
    FixedClock _clock;
    // Both services take the directory's path when constructed, so _dataDirectory must stay
    // declared above them. Members are destroyed in reverse order, which also makes the directory
    // outlive them.
    sdk::AnalyticsService _analytics{_dataDirectory.Path(), RecordTime, "session"};
    sdk::AttributionSdk _attribution{_dataDirectory.Path(), RecordTime};
    testing_support::GameTestScene _game;
};

// Checks the wiring before the first frame, then what the first frames and a tap change.
TEST_F(MainSceneTest, BuildsTheGameWithItsScreensAndStartsALevelOnATap) {
    LogCapture log;
    authoring::BuildMainScene(_game.Scene(), *_content);

    ASSERT_NE(ComponentOn<GameController>("Game"), nullptr);
    // The singleton must be the very component in this scene, not one left over from an earlier
    // scene.
    EXPECT_EQ(&GameController::Instance(), ComponentOn<GameController>("Game"));
    ASSERT_NE(ComponentOn<GUIManager>("Canvas"), nullptr);
    EXPECT_EQ(&GUIManager::Instance(), ComponentOn<GUIManager>("Canvas"));
    ASSERT_NE(ComponentOn<MainScreen>("MainScreen"), nullptr);
    EXPECT_EQ(ComponentOn<MainScreen>("MainScreen")->ScreenType(), ScreenTypes::Main);
    ASSERT_NE(ComponentOn<GameScreen>("GameScreen"), nullptr);
    EXPECT_EQ(ComponentOn<GameScreen>("GameScreen")->ScreenType(), ScreenTypes::Game);
    ASSERT_NE(ComponentOn<ResultScreen>("ResultScreen"), nullptr);
    EXPECT_EQ(ComponentOn<ResultScreen>("ResultScreen")->ScreenType(), ScreenTypes::Result);
    EXPECT_NE(_game.Scene().GetResources().Load("NukeConeExplosionFire"), nullptr);

    // The start routine builds the first attempt on the game's second frame and shows the main screen.
    _game.Step(3);
    ASSERT_NE(GameController::Instance().Level(), nullptr);
    // Ids count from 0 and the label from 1, so level_0 is shown as LEVEL 1.
    EXPECT_EQ(GameController::Instance().Level()->Id(), "level_0");
    EXPECT_EQ(ComponentOn<engine::Text>("LevelLabel")->GetText(), "LEVEL 1");

    Click("TapToStartButton");
    EXPECT_TRUE(ComponentOn<GameScreen>("GameScreen")->IsActiveAndEnabled());
    EXPECT_FALSE(ComponentOn<MainScreen>("MainScreen")->IsActiveAndEnabled());
    EXPECT_NE(_game.Scene().GetUI().FindActiveButton("RestartButton"), nullptr);
    EXPECT_THAT(log.Problems(), IsEmpty());
}

TEST_F(MainSceneTest, TheMainScreenSellsUpgradesAndShowsTheBalance) {
    LogCapture log;
    // Stored before the scene is built, so the main screen finds the balance when it first shows
    // it.
    _game.Prefs().SetInt(PrefsKeys::SOFT_CURRENCY, 200);
    BuildAndStart();
    EXPECT_EQ(Label("MoneyValue"), "200");
    EXPECT_EQ(Label("SpeedUpgradeButton", "Level"), "LVL 1");
    EXPECT_EQ(Label("SpeedUpgradeButton", "Price"), "150");

    // Each button follows its own presses; the panel paired it with the speed upgrade.
    Click("SpeedUpgradeButton");
    // 200 less the price of 150 leaves 50. The stored balance and its label are checked
    // separately, because either could change without the other.
    EXPECT_EQ(_game.Prefs().GetInt(PrefsKeys::SOFT_CURRENCY, 0), 50);
    EXPECT_EQ(Label("MoneyValue"), "50");
    EXPECT_EQ(Label("SpeedUpgradeButton", "Level"), "LVL 2");
    EXPECT_EQ(Label("IncomeUpgradeButton", "Price"), "200");
    EXPECT_FALSE(ComponentOn<GameScreen>("GameScreen")->IsActiveAndEnabled()) << "the press also started the level";
    EXPECT_THAT(log.Problems(), IsEmpty());
}

TEST_F(MainSceneTest, TheMuteButtonSwitchesTheStoredSoundChoiceWithoutStartingALevel) {
    LogCapture log;
    BuildAndStart();
    EXPECT_EQ(Label("MuteButton", "Label"), "SOUND ON");

    // A finger's worth on a 540 x 960 window, clear of the balance and the upgrade buttons.
    ComponentOn<engine::Canvas>("Canvas")->SetScreenSize({540, 960});
    const engine::GameObject* mainScreen = _game.Scene().Find("MainScreen");
    // A missing child gives an empty rectangle, which the size checks below turn into a failure.
    const auto screenRect = [mainScreen](const char* path) {
        const engine::GameObject* object = mainScreen->FindChild(path);
        return object ? engine::UIRect::ScreenRectOf(*object) : engine::Rect{};
    };
    const engine::Rect mute = screenRect("MuteButton");
    EXPECT_GE(mute.max.x - mute.min.x, 48.0f);
    EXPECT_GE(mute.max.y - mute.min.y, 48.0f);
    for (const char* other : {"Money", "Upgrades"}) {
        const engine::Rect rect = screenRect(other);
        // An empty rectangle could pass as lying apart from the button, so the other element must
        // first prove to have a width.
        EXPECT_GT(rect.max.x - rect.min.x, 0.0f) << other;
        // Two upright rectangles are apart when one ends before the other begins on either axis.
        // Touching edges count as apart: one ending at x = 50 and another starting at 50 pass.
        const bool apart = mute.max.x <= rect.min.x || rect.max.x <= mute.min.x || mute.max.y <= rect.min.y ||
                           rect.max.y <= mute.min.y;
        EXPECT_TRUE(apart) << other;
    }

    Click("MuteButton");
    EXPECT_TRUE(engine::MuteSetting::Read(_game.Prefs()));
    EXPECT_EQ(Label("MuteButton", "Label"), "SOUND OFF");
    EXPECT_FALSE(ComponentOn<GameScreen>("GameScreen")->IsActiveAndEnabled()) << "the press also started the level";

    // Changes the setting without the button. No frame is run before the label is read, so the
    // label has to follow the write itself.
    engine::MuteSetting::Write(_game.Prefs(), false);  // the key in the window
    EXPECT_EQ(Label("MuteButton", "Label"), "SOUND ON");
    // The button has to switch from the stored value. If it remembered its own last press, which
    // muted, this click would unmute and the next check would fail.
    Click("MuteButton");
    EXPECT_TRUE(engine::MuteSetting::Read(_game.Prefs()));
    EXPECT_THAT(log.Problems(), IsEmpty());
}

TEST_F(MainSceneTest, ACrashAndAnExplosionPlayTheirSounds) {
    LogCapture log;
    BuildAndStart();
    const engine::GameObject* car = _game.Scene().Find("player_car_1");
    ASSERT_NE(car, nullptr);
    engine::GameObject* model = car->FindChild("Model");
    const engine::GameObject* crashSound = car->FindChild("Model/CrashSound");
    ASSERT_TRUE(model && crashSound);
    const auto* crash = crashSound->GetComponent<engine::AudioSource>();
    ASSERT_NE(crash, nullptr);
    EXPECT_EQ(crash->Clip().name, "crash");
    // Silence beforehand shows that the triggers below start the sound, not the building of the
    // car.
    EXPECT_FALSE(crash->IsPlaying());

    // The crash animations switch the sound on, and a crash soon after another plays it afresh.
    for (const char* trigger : {"FrontCrash", "LeftCrash"}) {
        // The trigger is set on the animator directly, without a collision; the frames after it
        // let the animation take effect.
        model->GetComponent<engine::Animator>()->SetTrigger(trigger);
        _game.Step(3);
        EXPECT_TRUE(crash->IsPlaying()) << trigger;
        // IsPlaying would also hold if the first crash's sound were simply running on. A position
        // this close to the start shows that the second trigger began it again.
        EXPECT_LT(crash->PlaybackPosition(), 0.05f) << trigger;
    }

    const engine::Template* effect = _game.Scene().GetResources().Load("NukeConeExplosionFire");
    ASSERT_NE(effect, nullptr);
    // No frame is run between this and the checks, so the sound must start as the copy wakes.
    const engine::GameObject& explosion = _game.Scene().Instantiate(*effect);
    const auto* boom = explosion.GetComponent<engine::AudioSource>();
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->Clip().name, "explosion");
    EXPECT_TRUE(boom->IsPlaying());
    EXPECT_THAT(log.Problems(), IsEmpty());
}

TEST_F(MainSceneTest, HoldingWidensTheCarCameraRaisesTheEnginePitchAndBlowsTheWind) {
    LogCapture log;
    // Written before the build, so that the drive begins with the tutorial marked as done.
    _game.Prefs().SetInt(PrefsKeys::IS_TUTORIAL_COMPLETE, 1);
    BuildAndStart();
    Click("TapToStartButton");
    // Guards the comparisons below: before the Move state, holding the screen would not be
    // measured on a car that is driving.
    ASSERT_TRUE(_game.StepUntil([] { return GameController::Instance().Level()->CurrentState() == LevelState::Move; }));

    // The field of view widens the car's first camera, which must be the one the level moved into
    // the driving pose: the controller holds none.
    const engine::GameObject* car = _game.Scene().Find("player_car_1");
    ASSERT_NE(car, nullptr);
    const auto* camera = car->GetComponentInChildren<engine::Camera>();
    const auto* engineSound = car->GetComponent<engine::AudioSource>();
    const auto* wind = car->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_TRUE(camera && engineSound && wind);
    EXPECT_EQ(GameController::Instance()
                  .Level()
                  ->PlayerController()
                  ->GetGameObject()
                  .GetComponentInChildren<engine::Camera>(),
              camera);
    // Both starting values are taken while driving but before the press, so that the increase
    // comes from holding.
    const float fieldOfView = camera->FieldOfView();
    const float pitch = engineSound->Pitch();

    engine::UISystem& ui = _game.Scene().GetUI();
    // No release is queued, so the pointer stays down through all the frames that follow.
    ui.QueuePointerDown(0, engine::UISystem::ScreenCentre(*ComponentOn<engine::UIRect>("GameScreen")));
    _game.Step(150);
    // Just the direction of change is checked, so tuning the amounts leaves the test valid.
    EXPECT_GT(camera->FieldOfView(), fieldOfView);
    EXPECT_GT(engineSound->Pitch(), pitch);
    EXPECT_TRUE(engineSound->IsPlaying());
    // An alpha of 0 would make the particles invisible, so anything above it means the wind shows.
    EXPECT_GT(wind->StartColor().a, 0.0f);
    EXPECT_THAT(log.Problems(), IsEmpty());
}

TEST_F(MainSceneTest, TheResultScreenAsksForAVideoAndPaysAClaim) {
    LogCapture log;
    BuildAndStart();
    // Passed by address below, so it is kept in scope for the rest of the test.
    const ResultInfo drive(40.0f, 670.0f, 45.0f);
    GUIManager::Instance().ShowScreen(ScreenTypes::Result, &drive);
    _game.Step();

    // No video is loaded: the try is counted and nothing is paid.
    Click("AdsClaimButton");
    EXPECT_EQ(_game.Prefs().GetInt(PrefsKeys::REWARDED_TRY_SHOW_COUNT, 0), 1);
    EXPECT_EQ(Advertising::AdvertisingManager::Instance().UnitStatus(_content->UnitIds()->REWARDED_UNIT_ID()),
              Advertising::AdvertisingManager::AdsUnitStatus::Requesting);
    EXPECT_EQ(_game.Prefs().GetInt(PrefsKeys::SOFT_CURRENCY, 0), 0);

    // Read before the claim, which leaves this screen. The balance was just checked to be 0, so
    // after the claim it must equal the reward shown.
    const std::string reward = Label("Reward");
    Click("ClaimButton");
    EXPECT_EQ(std::to_string(_game.Prefs().GetInt(PrefsKeys::SOFT_CURRENCY, 0)), reward);
    // The restart needs further frames before the main screen is back.
    _game.Step(2);
    EXPECT_TRUE(ComponentOn<MainScreen>("MainScreen")->IsActiveAndEnabled()) << "the claim restarts";
    EXPECT_THAT(log.Problems(), IsEmpty());
}

TEST_F(MainSceneTest, AttributionConnectsOnlyWithAKey) {
    BuildAndStart();
    EXPECT_EQ(AttributionManager::Instance().AttributionInstance(), nullptr);
    // The old scene must be gone before the second one is built, since both set the same
    // singletons.
    _game.TearDown();

    testing_support::GameTestScene keyed;
    // The fixture's SetUp serves just its own scene, so this one is given the same services by
    // hand.
    keyed.Scene().ProvideService(_analytics);
    keyed.Scene().ProvideService(_attribution);
    keyed.Scene().ProvideService<LocalClock>(_clock);
    authoring::BuildMainScene(keyed.Scene(), *_content, authoring::MainSceneOptions{"installation-key"});
    keyed.Step();
    // Compares addresses: asking the SDK for the same key has to return the instance the game
    // connected with.
    EXPECT_EQ(AttributionManager::Instance().AttributionInstance(), &_attribution.GetInstance("installation-key"));
    // The fixture tears down _game alone. Left standing, this scene's static handlers would fail
    // the check that follows the test.
    keyed.TearDown();
}

// Works in a scene that holds nothing but the copies, so a template must wake without help from
// the main scene's objects.
TEST_F(MainSceneTest, EveryTemplateBuildsAndWakesWithoutAProblem) {
    LogCapture log;
    for (const std::shared_ptr<const engine::Template>& recipe : _content->Templates()) {
        SCOPED_TRACE(recipe->Name());
        const engine::GameObject& built = _game.Scene().Instantiate(*recipe);
        EXPECT_TRUE(built.ActiveInHierarchy());
    }
    // Some problems appear after waking, in the first frames, so the log is judged after these.
    _game.Step(2);
    EXPECT_THAT(log.Problems(), IsEmpty());
}

TEST_F(MainSceneTest, ATrafficCarIsDrawnByOneRendererOnItsBodyWithEveryBoxAndColour) {
    // The copies of a car share one mesh of all its boxes, instead of an object per box each.
    const std::filesystem::path carsDir = std::filesystem::path(PL_SHIPPED_CONTENT_DIR) / "traffic" / "cars";
    // With no cars the loop would check nothing and the test would pass.
    ASSERT_FALSE(_content->TrafficCars().empty());
    for (const engine::Template* recipe : _content->TrafficCars()) {
        SCOPED_TRACE(recipe->Name());
        // The recipe's name must match its file name. The expected colours come from the file
        // itself, so editing a car does not break the test.
        const nlohmann::json document = nlohmann::json::parse(std::ifstream(carsDir / (recipe->Name() + ".json")));
        std::vector<engine::Color> boxColours;
        for (const nlohmann::json& part : document.at("objects").at(0).at("children")) {
            const auto rgb = part.at("box").at("color").get<std::string>();  // "#RRGGBB"
            // Skips the # and reads two hex digits per channel. For #FF8000, channel(1) takes the
            // characters from 3, "80", which is 128, and gives 128 / 255 = 0.502.
            const auto channel = [&](std::size_t at) {
                return static_cast<float>(std::stoi(rgb.substr(1 + 2 * at, 2), nullptr, 16)) / 255.0f;
            };
            boxColours.push_back({channel(0), channel(1), channel(2), 1.0f});
        }
        const engine::GameObject& car = _game.Scene().Instantiate(*recipe);
        std::vector<engine::MeshRenderer*> renderers;
        car.GetComponentsInChildren(renderers, true);
        // Fatal, because the next line takes the first renderer.
        ASSERT_EQ(renderers.size(), 1u);
        const engine::MeshRenderer& body = *renderers.front();
        EXPECT_EQ(body.GetGameObject().Name(), document.at("carTransform").get<std::string>());
        EXPECT_TRUE(body.GetTransform().Children().empty());
        const engine::Mesh& mesh = *body.GetMesh();
        EXPECT_EQ(mesh.Problem(), std::nullopt);
        // The loop pairs submesh i with box i, so the counts must agree and the mesh must keep the
        // order of the boxes in the file.
        ASSERT_EQ(mesh.submeshes.size(), boxColours.size());
        for (std::size_t i = 0; i < boxColours.size(); ++i) {
            const engine::Color drawn = body.MaterialFor(mesh.submeshes[i]).color;
            // One step of a colour channel is 1 / 255, about 0.004, so a tolerance of 0.001 still
            // catches a colour that is off by one.
            EXPECT_NEAR(drawn.r, boxColours[i].r, 1e-3f) << "box " << i;
            EXPECT_NEAR(drawn.g, boxColours[i].g, 1e-3f) << "box " << i;
            EXPECT_NEAR(drawn.b, boxColours[i].b, 1e-3f) << "box " << i;
        }
    }
}

}  // namespace
