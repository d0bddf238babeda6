#pragma once
// Everything content/ defines, loaded and checked once: the templates of the levels, player cars,
// player controllers, traffic cars, props and effects, the shared settings assets, the remote
// config values, the ad unit ids and the screens. The main scene is built from it (MainScene.h).

#include <filesystem>
#include <memory>
#include <vector>

#include "authoring/ContentDrawing.h"
#include "authoring/assets/LevelLayout.h"
#include "authoring/assets/ScreenAssets.h"
#include "engine/content/ContentReport.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/PlayerCarsController.h"

namespace engine {
class Template;
}

namespace Advertising {
class UnitIds;
}

class PlayerUpgradeSettings;
class RemoteConfig;
class RemoteConfigString;
class TrafficGeneratorSettings;

namespace authoring {

class ContentLibrary {
public:
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    /// Every template the content defines, in loading order; they live as long as the library.
    [[nodiscard]] const std::vector<std::shared_ptr<const engine::Template>>& Templates() const { return _templates; }
    /// In play order.
    [[nodiscard]] const std::vector<LevelTemplate>& Levels() const { return _levels; }
    /// How each level is laid out, in play order (one per level).
    [[nodiscard]] const std::vector<LevelLayout>& LevelLayouts() const { return _levelLayouts; }
    [[nodiscard]] const std::vector<PlayerCarTemplate>& PlayerCars() const { return _playerCars; }
    [[nodiscard]] const std::vector<PlayerControllerTemplate>& PlayerControllers() const { return _playerControllers; }
    /// The remote value that names the control type once the tutorial is complete.
    [[nodiscard]] const std::shared_ptr<const RemoteConfigString>& ControlType() const { return _controlType; }
    /// The remote value that analytics reports as the control type of level events.
    [[nodiscard]] const std::shared_ptr<const RemoteConfigString>& AnalyticsControlType() const {
        return _analyticsControlType;
    }
    /// The ad network's ids of the game's interstitial, rewarded video and banner units.
    [[nodiscard]] const std::shared_ptr<const Advertising::UnitIds>& UnitIds() const { return _unitIds; }
    [[nodiscard]] const std::vector<const engine::Template*>& TrafficCars() const { return _trafficCars; }
    /// In authored order; the generator takes the last whose StartLevel the level index reaches.
    [[nodiscard]] const std::vector<std::shared_ptr<const TrafficGeneratorSettings>>& TrafficGenerationSettings()
        const {
        return _trafficGenerationSettings;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<const PlayerUpgradeSettings>>& UpgradeSettings() const {
        return _upgradeSettings;
    }
    /// The one mutable part: while a scene holds its RemoteSettingsController, the values follow
    /// that scene's remote settings service (one scene is alive at a time).
    [[nodiscard]] const std::vector<std::shared_ptr<RemoteConfig>>& RemoteConfigs() const { return _remoteConfigs; }
    /// The effects the game loads by name ("NukeConeExplosionFire").
    [[nodiscard]] const std::vector<std::shared_ptr<const engine::Template>>& Effects() const { return _effects; }
    [[nodiscard]] const ScreensDescription& Screens() const { return _screens; }

private:
    friend class ContentLoader;

    ContentLibrary() = default;

    std::vector<std::shared_ptr<const engine::Template>> _templates;
    std::vector<LevelTemplate> _levels;
    std::vector<LevelLayout> _levelLayouts;
    std::vector<PlayerCarTemplate> _playerCars;
    std::vector<PlayerControllerTemplate> _playerControllers;
    std::shared_ptr<const RemoteConfigString> _controlType;
    std::shared_ptr<const RemoteConfigString> _analyticsControlType;
    std::shared_ptr<const Advertising::UnitIds> _unitIds;
    std::vector<const engine::Template*> _trafficCars;
    std::vector<std::shared_ptr<const TrafficGeneratorSettings>> _trafficGenerationSettings;
    std::vector<std::shared_ptr<const PlayerUpgradeSettings>> _upgradeSettings;
    std::vector<std::shared_ptr<RemoteConfig>> _remoteConfigs;
    std::vector<std::shared_ptr<const engine::Template>> _effects;
    ScreensDescription _screens;
};

/// Loads and checks every file under `contentDir` (game.json and what it names), recording every
/// problem in `report` with its file and JSON path. Null when it recorded any problem: content
/// that loads is complete, and building from it cannot fail. Animator bindings are checked on
/// scratch copies of the animated objects in a scene of its own, so load content before creating
/// the game's scene; with a scene alive it throws std::logic_error.
[[nodiscard]] std::shared_ptr<const ContentLibrary> LoadContent(const std::filesystem::path& contentDir,
                                                                engine::ContentReport& report,
                                                                ContentDrawing drawing = ContentDrawing::Drawn);

}  // namespace authoring
