#pragma once
// A tunable that comes from the remote settings service: the remote key, a default and the
// current value, re-read whenever the service reports a finished fetch. Game code keeps the
// asset and reads its value at the moment of use.

#include <string>

#include "engine/scene/Authoring.h"

namespace sdk {
class RemoteSettingsService;
}  // namespace sdk

class RemoteConfig {
    template <class, class>
    friend struct engine::Authoring;

public:
    /// Stops following the service it was enabled with.
    virtual ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    [[nodiscard]] const std::string& Key() const { return _key; }

    /// Reads the value now and again after every completed fetch, until Disable. `remoteSettings`
    /// must outlive the enabled state. Enabling an enabled config moves it to `remoteSettings`.
    void Enable(sdk::RemoteSettingsService& remoteSettings);
    /// No more refreshes; the last value stays.
    void Disable();

protected:
    RemoteConfig() = default;

    /// Takes the value for Key() (or the default) from the service.
    virtual void Read(const sdk::RemoteSettingsService& remoteSettings) = 0;

private:
    /// Re-reads whatever the fetch reported.
    void RemoteSettings_OnCompleted(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);

    std::string _key;
    sdk::RemoteSettingsService* _remoteSettings = nullptr;
};
