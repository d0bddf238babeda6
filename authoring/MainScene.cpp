#include "authoring/MainScene.h"

#include "authoring/ContentLibrary.h"
#include "authoring/PhysicsLayers.h"
#include "authoring/fields/FlowFields.h"
#include "authoring/fields/PlayerFields.h"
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
#include "game/progression/PlayerCarUpgradesController.h"
#include "game/progression/ResultScreen.h"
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
    return *root.FindChild(path)->GetComponent<T>();
}

/// The screen object built from `description` under the canvas, with its T of `type`.
template <class T>
T& BuildScreen(Scene& scene, const ObjectDescription& description, GameObject& canvas, ScreenTypes type) {
    T& screen = BuildObject(scene, description, &canvas.GetTransform()).AddComponent<T>();
    engine::Authoring<GUIScreen, ContentSource>::Apply(screen, type);
    return screen;
}

GameObject& BuildGame(Scene& scene, const ContentLibrary& content) {
    GameObject& game = scene.CreateObject("Game");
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
    auto& generator = traffic.GetGameObject().AddComponent<TrafficGeneratorSimple>();
    engine::Authoring<TrafficGeneratorSimple, ContentSource>::Apply(generator, content.TrafficGenerationSettings());
    engine::Authoring<TrafficController, ContentSource>::Apply(traffic, content.TrafficCars(), generator);

    engine::Authoring<GameController, ContentSource>::Apply(
        gameController, {&levels, &cars, content.PlayerControllers(), content.ControlType(), &traffic});
    return game;
}

MainScreen& BuildMainScreen(Scene& scene, const MainScreenDescription& description, GameObject& canvas) {
    auto& mainScreen = BuildScreen<MainScreen>(scene, description.screen, canvas, ScreenTypes::Main);
    const GameObject& root = mainScreen.GetGameObject();
    engine::Authoring<MainScreen, ContentSource>::Apply(mainScreen, Part<engine::Text>(root, description.levelLabel));
    Part<engine::Button>(root, description.tapToStartButton)
        .OnClick.Subscribe<&MainScreen::OnTapToStartClickHandler>(&mainScreen);
    return mainScreen;
}

GameScreen& BuildGameScreen(Scene& scene, const GameScreenDescription& description, GameObject& canvas) {
    auto& gameScreen = BuildScreen<GameScreen>(scene, description.screen, canvas, ScreenTypes::Game);
    const GameObject& root = gameScreen.GetGameObject();
    engine::Authoring<GameScreen, ContentSource>::Apply(
        gameScreen,
        {&Part<engine::Image>(root, description.image), root.FindChild(description.fingerTutorial),
         root.FindChild(description.generalTutorial), &Part<engine::Text>(root, description.tutorialMessage)});

    GameObject& restartObject = *root.FindChild(description.restartButton);
    auto& restartButton = restartObject.AddComponent<RestartButton>();
    restartObject.GetComponent<engine::Button>()->OnClick.Subscribe<&RestartButton::Clicked>(&restartButton);

    const ProgressBarDescription& bar = description.progressBar;
    auto& progressBar = root.FindChild(bar.object)->AddComponent<GUIProgressBar>();
    engine::Authoring<GUIProgressBar, ContentSource>::Apply(
        progressBar, {&root.FindChild(bar.minPosition)->GetTransform(),
                      &root.FindChild(bar.maxPosition)->GetTransform(), &root.FindChild(bar.marker)->GetTransform()});
    return gameScreen;
}

ResultScreen& BuildResultScreen(Scene& scene, const ResultScreenDescription& description, GameObject& canvas) {
    auto& resultScreen = BuildScreen<ResultScreen>(scene, description.screen, canvas, ScreenTypes::Result);
    const GameObject& root = resultScreen.GetGameObject();
    auto& animator = resultScreen.GetGameObject().AddComponent<engine::Animator>(description.animator);
    engine::Authoring<ResultScreen, ContentSource>::Apply(
        resultScreen,
        {description.scoreInfos, description.delayBeforeShow, &Part<engine::Text>(root, description.rewardLabel),
         &Part<engine::Text>(root, description.adsRewardLabel), description.fillDuration, &animator,
         &Part<engine::Text>(root, description.averageSpeedLabel), description.levelToShowInterstitial});
    return resultScreen;
}

GameObject& BuildInterface(Scene& scene, const ScreensDescription& screens) {
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& guiManager = canvas.AddComponent<GUIManager>();
    engine::Authoring<GUIManager, ContentSource>::Apply(
        guiManager, {&BuildMainScreen(scene, screens.main, canvas), &BuildGameScreen(scene, screens.game, canvas),
                     &BuildResultScreen(scene, screens.result, canvas)});
    return canvas;
}

}  // namespace

void BuildMainScene(Scene& scene, const ContentLibrary& content, const MainSceneOptions& /*options*/) {
    ConfigurePhysicsLayers(scene.GetPhysics());
    for (const auto& effect : content.Effects()) scene.GetResources().Add(effect);
    // Two top-level trees (a canvas must be at the top level), each awoken as a whole once built.
    scene.Construct([&content](Scene& built) -> GameObject& { return BuildGame(built, content); });
    scene.Construct([&content](Scene& built) -> GameObject& { return BuildInterface(built, content.Screens()); });
}

}  // namespace authoring
