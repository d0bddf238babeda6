#pragma once
// How content fills the authored fields of the services: the remote config values and the
// controller that keeps them current, the ad unit ids and the advertising manager, analytics and
// attribution.

#include <memory>
#include <string>
#include <vector>

#include "authoring/ContentSource.h"
#include "engine/content/ContentNode.h"
#include "engine/scene/Authoring.h"

namespace Advertising {
class AdvertisingManager;
class UnitIds;
}  // namespace Advertising

class AttributionManager;
class GameAnalyticsController;
class RemoteConfig;
class RemoteConfigString;
class RemoteSettingsController;

namespace authoring {

/// A config value as content describes it.
struct RemoteConfigEntry {
    /// Null (with the problems recorded) when the type cannot be read.
    std::shared_ptr<RemoteConfig> config;
    /// The texts the remote settings may send for a text value, the default among them; empty
    /// when the content does not say.
    std::vector<std::string> values;
};

/// The config value in `node`, of the kind its "type" names ("boolean", "integer" or "text").
[[nodiscard]] RemoteConfigEntry ReadRemoteConfig(const engine::ContentNode& node);

}  // namespace authoring

template <>
struct engine::Authoring<RemoteSettingsController, authoring::ContentSource> {
    static void Apply(RemoteSettingsController& controller, const std::vector<std::shared_ptr<RemoteConfig>>& configs);
};

template <>
struct engine::Authoring<RemoteConfigString, authoring::ContentSource> {
    static void SetDefault(RemoteConfigString& config, std::string value);
    /// The authored default, which is what the game uses until a fetch says otherwise.
    [[nodiscard]] static const std::string& DefaultValue(const RemoteConfigString& config);
};

template <>
struct engine::Authoring<Advertising::UnitIds, authoring::ContentSource> {
    /// The three ids, each 32 lowercase hexadecimal digits and each its own.
    static void Read(Advertising::UnitIds& unitIds, const engine::ContentNode& node);
};

template <>
struct engine::Authoring<Advertising::AdvertisingManager, authoring::ContentSource> {
    static void Apply(Advertising::AdvertisingManager& manager, std::shared_ptr<const Advertising::UnitIds> unitIds);
};

template <>
struct engine::Authoring<GameAnalyticsController, authoring::ContentSource> {
    static void Apply(GameAnalyticsController& analytics,
                      std::shared_ptr<const RemoteConfigString> remoteConfigControl);
};

template <>
struct engine::Authoring<AttributionManager, authoring::ContentSource> {
    /// `apiKey` is this installation's secret: it goes into the manager and nowhere else.
    static void Apply(AttributionManager& manager, const std::string& apiKey);
};
