#pragma once
// Keeps the game's remote tunables current: while enabled, every listed config follows the
// scene's remote settings service. It sits in the main scene, enabled from the first frame, so
// the values are there before the first level attempt is built.

#include <memory>
#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"

class RemoteConfig;

class RemoteSettingsController : public engine::Component {
    template <class, class> friend struct engine::Authoring;

protected:
    /// Enables every config with the scene's sdk::RemoteSettingsService.
    void OnEnable() override;
    /// Disables every config; their last values stay.
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<RemoteConfig>> _configs;
};
