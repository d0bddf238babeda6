/*
 * Reads the flag stored under Key(), handing the service _defaultValue as fallback.
 */
#include "game/services/RemoteConfigBool.h"

#include "sdk/remote/RemoteSettingsService.h"

void RemoteConfigBool::Read(const sdk::RemoteSettingsService& remoteSettings) {
    _value = remoteSettings.GetBool(Key(), _defaultValue);
}
