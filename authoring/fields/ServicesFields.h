#pragma once
// How content fills the authored fields of the services: the remote config values and the
// controller that keeps them current.

#include <memory>
#include <string>
#include <vector>

#include "authoring/ContentSource.h"
#include "engine/content/ContentNode.h"
#include "engine/scene/Authoring.h"

class RemoteConfig;
class RemoteConfigString;
class RemoteSettingsController;

namespace authoring {

/// The config value in `node`, of the kind its "type" names ("boolean", "integer" or "text");
/// null (with the problems recorded) when the type cannot be read.
[[nodiscard]] std::shared_ptr<RemoteConfig> ReadRemoteConfig(const engine::ContentNode& node);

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
