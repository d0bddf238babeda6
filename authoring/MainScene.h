#pragma once
// The game's scene as content describes it: the game controller with its registries, the traffic
// container, the remote settings and the services (advertising, analytics, attribution), and the
// interface with its three screens.

#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace authoring {

class ContentLibrary;

/// What the main scene takes from outside the content: settings of this installation.
struct MainSceneOptions {
    /// The install-attribution key (from the environment or the data directory's settings);
    /// without one, attribution is off.
    std::optional<std::string> attributionKey;
};

/// Builds the main scene into `scene`, which must provide engine::Prefs, sdk::RemoteSettingsService,
/// sdk::AnalyticsService and ::LocalClock, and sdk::AttributionSdk when `options` holds a key (with
/// sdk::AdsSdk ads are shown; without it none). Sets the physics layers, registers the effects as
/// named resources and creates the "Game" object tree and the "Canvas" interface, awoken like
/// templates. The game starts on the next frame. `content` must outlive `scene`: the scene refers
/// to its templates. The key goes to the attribution manager only.
void BuildMainScene(engine::Scene& scene, const ContentLibrary& content, const MainSceneOptions& options = {});

}  // namespace authoring
