#pragma once
// A remote integer tunable.

#include <optional>

#include "engine/scene/Authoring.h"
#include "game/services/RemoteConfig.h"

class RemoteConfigInt final : public RemoteConfig {
    template <class, class> friend struct engine::Authoring;

public:
    /// Empty until the config is first enabled (comparisons with it must then be false); then
    /// the remote value or the default.
    [[nodiscard]] std::optional<int> Value() const { return _value; }

protected:
    void Read(const sdk::RemoteSettingsService& remoteSettings) override;

private:
    int _defaultValue = 0;
    std::optional<int> _value;
};
