#pragma once
// A remote text tunable.

#include <string>

#include "engine/scene/Authoring.h"
#include "game/services/RemoteConfig.h"

class RemoteConfigString final : public RemoteConfig {
    template <class, class> friend struct engine::Authoring;

public:
    /// Empty until the config is first enabled; then the remote value or the default.
    [[nodiscard]] const std::string& Value() const { return _value; }

protected:
    void Read(const sdk::RemoteSettingsService& remoteSettings) override;

private:
    std::string _defaultValue;
    std::string _value;
};
