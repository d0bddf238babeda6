/*
 * Reads the text under Key(), handing the service _defaultValue as fallback.
 */
#include "game/services/RemoteConfigString.h"

#include "sdk/remote/RemoteSettingsService.h"

void RemoteConfigString::Read(const sdk::RemoteSettingsService& remoteSettings) {
    _value = remoteSettings.GetString(Key(), _defaultValue);
}
