#pragma once
// A remote yes/no tunable.

#include <optional>

#include "engine/scene/Authoring.h"
#include "game/services/RemoteConfig.h"

class RemoteConfigBool final : public RemoteConfig {
    template <class, class> friend struct engine::Authoring;

public:
    /// Empty until the config is first enabled; then the remote value or the default.
    [[nodiscard]] std::optional<bool> Value() const { return _value; }

protected:
    void Read(const sdk::RemoteSettingsService& remoteSettings) override;

private:
    bool _defaultValue = false;
    std::optional<bool> _value;
};
