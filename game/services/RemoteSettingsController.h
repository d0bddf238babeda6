#pragma once
// Keeps the game's remote tunables current: from the moment it wakes until it is destroyed, every
// listed config follows the scene's remote settings service, whether or not the controller is
// enabled. It sits in the main scene, awake from the first frame, so the values are there before
// the first level attempt is built.

#include <memory>
#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"

class RemoteConfig;

class RemoteSettingsController : public engine::Component {
    template <class, class> friend struct engine::Authoring;

protected:
    /// Enables every config with the scene's sdk::RemoteSettingsService.
    void Awake() override;
    /// Disables every config; their last values stay.
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<RemoteConfig>> _configs;
};
