/*
 * Reads the integer under Key(), handing the service _defaultValue as fallback.
 */
#include "game/services/RemoteConfigInt.h"

#include "sdk/remote/RemoteSettingsService.h"

void RemoteConfigInt::Read(const sdk::RemoteSettingsService& remoteSettings) {
    _value = remoteSettings.GetInt(Key(), _defaultValue);
}
