#include "game/services/RemoteConfig.h"

#include "sdk/remote/RemoteSettingsService.h"

RemoteConfig::~RemoteConfig() { Disable(); }

void RemoteConfig::Enable(sdk::RemoteSettingsService& remoteSettings) {
    Disable();
    _remoteSettings = &remoteSettings;
    Read(remoteSettings);
    remoteSettings.OnCompleted.Subscribe<&RemoteConfig::RemoteSettings_OnCompleted>(this);
}

void RemoteConfig::Disable() {
    if (!_remoteSettings) return;
    _remoteSettings->OnCompleted.Unsubscribe<&RemoteConfig::RemoteSettings_OnCompleted>(this);
    _remoteSettings = nullptr;
}

void RemoteConfig::RemoteSettings_OnCompleted(bool /*wasUpdatedFromServer*/, bool /*settingsChanged*/,
                                              int /*serverResponse*/) {
    // A failed fetch still re-reads: the service then serves what it served before.
    Read(*_remoteSettings);
}
