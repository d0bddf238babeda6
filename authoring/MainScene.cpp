/*
 * Builds the running scene from a loaded content library. BuildMainScene sets the collision layers
 * and registers the effects, then constructs two trees: the game tree, with its controllers as
 * children of one object, and the canvas with its three screens. The builders share a pattern: add
 * a component, then fill its authored fields through engine::Authoring<T, ContentSource>::Apply
 * with values from the content and pointers to other parts of the tree. A tree is awoken only
 * after its builder returns, so components can be added first and filled later.
 */
#include "authoring/MainScene.h"

#include "authoring/ContentLibrary.h"
#include "authoring/PhysicsLayers.h"
#include "authoring/fields/FlowFields.h"
#include "authoring/fields/PlayerFields.h"
#include "authoring/fields/PresentationFields.h"
#include "authoring/fields/ProgressionFields.h"
#include "authoring/fields/ServicesFields.h"
#include "authoring/fields/TrafficFields.h"
#include "authoring/objects/ObjectBuilder.h"
#include "engine/media/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GUIManager.h"
#include "game/flow/GUIProgressBar.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/MainScreen.h"
#include "game/flow/PlayerCarsController.h"
#include "game/flow/RestartButton.h"
#include "game/player/GameScreen.h"
#include "game/presentation/GUIAnnouncerController.h"
#include "game/presentation/Speed.h"
#include "game/progression/GUISoftCurrencyController.h"
#include "game/progression/GUIUpgradeButton.h"
#include "game/progression/GUIUpgradesController.h"
#include "game/progression/PlayerCarUpgradesController.h"
#include "game/progression/ResultScreen.h"
#include "game/services/AdvertisingManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/GameAnalyticsController.h"
#include "game/services/RemoteSettingsController.h"
#include "game/traffic/TrafficController.h"
#include "game/traffic/TrafficGeneratorSimple.h"

namespace authoring {

namespace {

using engine::GameObject;
using engine::Scene;

/// A new child of `parent` called `name` with a T on it.
template <class T>
T& AddChildWith(Scene& scene, const char* name, GameObject& parent) {
    return scene.CreateObject(name, &parent.GetTransform()).AddComponent<T>();
}

/// The component of type T on the object at `path` below `root`; the loader checked it is there.
template <class T>
T& Part(const GameObject& root, const std::string& path) {
    // Both lookups are dereferenced without a test, so a new path passed here needs a matching
    // check in the loader.
    return *root.FindChild(path)->GetComponent<T>();
}

/// The screen object built from `description` under the canvas, with its T of `type`.
template <class T>
T& BuildScreen(Scene& scene, const ObjectDescription& description, GameObject& canvas, ScreenTypes type) {
    T& screen = BuildObject(scene, description, &canvas.GetTransform()).AddComponent<T>();
    // The type is set through the specialisation for GUIScreen, not for T, because it belongs to
    // the base that the screens share. T therefore has to derive from GUIScreen.
    engine::Authoring<GUIScreen, ContentSource>::Apply(screen, type);
    return screen;
}

/// The services the game talks to: advertising, analytics and install attribution.
void BuildServices(Scene& scene, const ContentLibrary& content, const MainSceneOptions& options, GameObject& game) {
    auto& advertising = AddChildWith<Advertising::AdvertisingManager>(scene, "Advertising", game);
    engine::Authoring<Advertising::AdvertisingManager, ContentSource>::Apply(advertising, content.UnitIds());
    auto& analytics = AddChildWith<GameAnalyticsController>(scene, "Analytics", game);
    engine::Authoring<GameAnalyticsController, ContentSource>::Apply(analytics, content.AnalyticsControlType());
    auto& attribution = AddChildWith<AttributionManager>(scene, "Attribution", game);
    // Without a key the manager stays unconnected and analytics goes to the analytics service alone.
    engine::Authoring<AttributionManager, ContentSource>::Apply(attribution, options.attributionKey.value_or(""));
}

GameObject& BuildGame(Scene& scene, const ContentLibrary& content, const MainSceneOptions& options) {
    GameObject& game = scene.CreateObject("Game");
    // Added first but filled last, near the end of this function: its fields point to the levels,
    // cars and traffic components, which do not exist yet. This works because nothing in the tree
    // awakes before the builder has returned.
    auto& gameController = game.AddComponent<GameController>();

    auto& remoteSettings = AddChildWith<RemoteSettingsController>(scene, "RemoteSettings", game);
    engine::Authoring<RemoteSettingsController, ContentSource>::Apply(remoteSettings, content.RemoteConfigs());
    auto& upgrades = AddChildWith<PlayerCarUpgradesController>(scene, "Upgrades", game);
    engine::Authoring<PlayerCarUpgradesController, ContentSource>::Apply(upgrades, content.UpgradeSettings());
    auto& levels = AddChildWith<LevelsManager>(scene, "Levels", game);
    engine::Authoring<LevelsManager, ContentSource>::Apply(levels, content.Levels());
    auto& cars = AddChildWith<PlayerCarsController>(scene, "PlayerCars", game);
    engine::Authoring<PlayerCarsController, ContentSource>::Apply(cars, content.PlayerCars());

    auto& traffic = AddChildWith<TrafficController>(scene, "Traffic", game);
    // The generator sits on the same object as the TrafficController and gets its own settings
    // first; the controller is then given a reference to it.
    auto& generator = traffic.GetGameObject().AddComponent<TrafficGeneratorSimple>();
    engine::Authoring<TrafficGeneratorSimple, ContentSource>::Apply(generator, content.TrafficGenerationSettings());
    engine::Authoring<TrafficController, ContentSource>::Apply(traffic, content.TrafficCars(), generator);

    // The braces fill the fields by position: levels, cars, player controllers, control type,
    // traffic. The pointers lead to components in this same tree, while the controllers and the
    // control type come from the library.
    engine::Authoring<GameController, ContentSource>::Apply(
        gameController, {&levels, &cars, content.PlayerControllers(), content.ControlType(), &traffic});
    BuildServices(scene, content, options, game);
    return game;
}

void BuildUpgradesPanel(const MainScreenDescription& description, const GameObject& root) {
    // Keeps the buttons in the order of the description, which is also the order in which the
    // panel receives them.
    std::vector<engine::Ref<GUIUpgradeButton>> buttons;
    for (const UpgradeButtonDescription& button : description.upgradeButtons) {
        GameObject& object = *root.FindChild(button.button);
        // Has to exist before the Apply below, which takes its address.
        auto& animator = object.AddComponent<engine::Animator>(button.animator);
        // The button follows its own presses.
        auto& upgradeButton = object.AddComponent<GUIUpgradeButton>();
        // The label paths are looked up from the screen's root and not from the button, so every
        // path in the description starts at the same object. The engine::Button is taken from the
        // button's own object, where it must already be present.
        engine::Authoring<GUIUpgradeButton, ContentSource>::Apply(
            upgradeButton, {&animator, button.upgradeType, &Part<engine::Text>(root, button.priceLabel),
                            &Part<engine::Text>(root, button.levelLabel), object.GetComponent<engine::Button>()});
        buttons.emplace_back(&upgradeButton);
    }
    // Comes after the loop because the panel takes the finished list; a description without
    // buttons gives it an empty one.
    auto& panel = root.FindChild(description.upgradesPanel)->AddComponent<GUIUpgradesController>();
    engine::Authoring<GUIUpgradesController, ContentSource>::Apply(panel, buttons);
}

MainScreen& BuildMainScreen(Scene& scene, const MainScreenDescription& description, GameObject& canvas) {
    auto& mainScreen = BuildScreen<MainScreen>(scene, description.screen, canvas, ScreenTypes::Main);
    const GameObject& root = mainScreen.GetGameObject();
    engine::Authoring<MainScreen, ContentSource>::Apply(mainScreen, Part<engine::Text>(root, description.levelLabel));
    // The template argument names the handler and the pointer names the screen it runs on, so the
    // screen component must exist before the button is wired.
    Part<engine::Button>(root, description.tapToStartButton)
        .OnClick.Subscribe<&MainScreen::OnTapToStartClickHandler>(&mainScreen);
    // The same path is used twice on purpose: the currency controller is added to the label's
    // object and is given the Text of that very object.
    engine::Authoring<GUISoftCurrencyController, ContentSource>::Apply(
        root.FindChild(description.moneyLabel)->AddComponent<GUISoftCurrencyController>(),
        Part<engine::Text>(root, description.moneyLabel));
    BuildUpgradesPanel(description, root);
    return mainScreen;
}

GameScreen& BuildGameScreen(Scene& scene, const GameScreenDescription& description, GameObject& canvas) {
    auto& gameScreen = BuildScreen<GameScreen>(scene, description.screen, canvas, ScreenTypes::Game);
    const GameObject& root = gameScreen.GetGameObject();
    // The two tutorial entries are whole objects, so FindChild is passed on directly. The image
    // and the message are components and go through Part.
    engine::Authoring<GameScreen, ContentSource>::Apply(
        gameScreen,
        {&Part<engine::Image>(root, description.image), root.FindChild(description.fingerTutorial),
         root.FindChild(description.generalTutorial), &Part<engine::Text>(root, description.tutorialMessage)});

    GameObject& restartObject = *root.FindChild(description.restartButton);
    // Only the RestartButton is added here; the engine::Button it listens to is already on the
    // built object. The order matters, since the subscription needs the new component's address.
    auto& restartButton = restartObject.AddComponent<RestartButton>();
    restartObject.GetComponent<engine::Button>()->OnClick.Subscribe<&RestartButton::Clicked>(&restartButton);

    const ProgressBarDescription& bar = description.progressBar;
    auto& progressBar = root.FindChild(bar.object)->AddComponent<GUIProgressBar>();
    // The two ends and the marker are handed over as transforms of objects in the screen, not as
    // numbers, in the order minimum, maximum, marker.
    engine::Authoring<GUIProgressBar, ContentSource>::Apply(
        progressBar, {&root.FindChild(bar.minPosition)->GetTransform(),
                      &root.FindChild(bar.maxPosition)->GetTransform(), &root.FindChild(bar.marker)->GetTransform()});

    const AnnouncerDescription& announcer = description.announcer;
    GameObject& announcerObject = *root.FindChild(announcer.object);
    // The animator and the announcer controller share one object, but the label is found from the
    // screen's root and may lie elsewhere in the screen.
    auto& announcerAnimator = announcerObject.AddComponent<engine::Animator>(announcer.animator);
    engine::Authoring<GUIAnnouncerController, ContentSource>::Apply(
        announcerObject.AddComponent<GUIAnnouncerController>(), announcerAnimator,
        Part<engine::Text>(root, announcer.label));
    // Follows the pattern of the money label: the component is added to the label's object and is
    // given the Text found there.
    engine::Authoring<Speed, ContentSource>::Apply(root.FindChild(description.speedLabel)->AddComponent<Speed>(),
                                                   Part<engine::Text>(root, description.speedLabel));
    return gameScreen;
}

ResultScreen& BuildResultScreen(Scene& scene, const ResultScreenDescription& description,
                                const std::shared_ptr<const Advertising::UnitIds>& unitIds, GameObject& canvas) {
    auto& resultScreen = BuildScreen<ResultScreen>(scene, description.screen, canvas, ScreenTypes::Result);
    const GameObject& root = resultScreen.GetGameObject();
    // Unlike the animators of the upgrade buttons and the announcer, which sit on child objects,
    // this one goes on the screen object itself.
    auto& animator = resultScreen.GetGameObject().AddComponent<engine::Animator>(description.animator);
    // The values are matched by position. The three labels have the same type, so exchanging two
    // of them would still compile and only show up as a text in the wrong place.
    engine::Authoring<ResultScreen, ContentSource>::Apply(
        resultScreen,
        {description.scoreInfos, description.delayBeforeShow, &Part<engine::Text>(root, description.rewardLabel),
         &Part<engine::Text>(root, description.adsRewardLabel), description.fillDuration, &animator,
         &Part<engine::Text>(root, description.averageSpeedLabel), description.levelToShowInterstitial, unitIds});
    // Claiming and claiming with ads use separate buttons and separate handlers, both called on
    // this one screen.
    Part<engine::Button>(root, description.claimButton)
        .OnClick.Subscribe<&ResultScreen::OnClaimButtonClickedHandler>(&resultScreen);
    Part<engine::Button>(root, description.adsClaimButton)
        .OnClick.Subscribe<&ResultScreen::OnAdsClaimButtonClicked>(&resultScreen);
    return resultScreen;
}

GameObject& BuildInterface(Scene& scene, const ContentLibrary& content) {
    const ScreensDescription& screens = content.Screens();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // Like the GameController, the manager is added before the parts it refers to and filled once
    // they exist.
    auto& guiManager = canvas.AddComponent<GUIManager>();
    // The screens are built inside the braces. C++ evaluates a braced list from left to right, so
    // main, game and result are created in that order; as ordinary function arguments their order
    // would not be fixed.
    engine::Authoring<GUIManager, ContentSource>::Apply(
        guiManager, {&BuildMainScreen(scene, screens.main, canvas), &BuildGameScreen(scene, screens.game, canvas),
                     &BuildResultScreen(scene, screens.result, content.UnitIds(), canvas)});
    return canvas;
}

}  // namespace

void BuildMainScene(Scene& scene, const ContentLibrary& content, const MainSceneOptions& options) {
    // Layers and effects are set before either tree is constructed, because constructing also
    // awakes the objects. From that moment on they may collide or ask for an effect by its name.
    ConfigurePhysicsLayers(scene.GetPhysics());
    for (const auto& effect : content.Effects()) scene.GetResources().Add(effect);
    // Two top-level trees (a canvas must be at the top level), each awoken as a whole once built.
    scene.Construct([&content, &options](Scene& built) -> GameObject& { return BuildGame(built, content, options); });
    // Runs when the game tree is already complete and awake, so the interface can find the game's
    // controllers in the scene as it awakes. Exchanging the two calls would take that away.
    scene.Construct([&content](Scene& built) -> GameObject& { return BuildInterface(built, content); });
}

}  // namespace authoring
