/*
 * Forwards each call to the owning SDK, which writes and announces it; the only state that changes
 * here is the connected flag.
 */
#include "sdk/attribution/AttributionInstance.h"

#include <utility>

#include "sdk/attribution/AttributionSdk.h"

namespace sdk {

AttributionInstance::AttributionInstance(AttributionSdk& sdk, std::string keyFingerprint)
    : _sdk(sdk), _keyFingerprint(std::move(keyFingerprint)) {}

void AttributionInstance::Connect() {
    // Set before recording, because Record reads the flag and Connect's own line should say
    // connected.
    _connected = true;
    _sdk.Record(*this, "Connect");
}

void AttributionInstance::SendEvent(std::string_view name) { _sdk.Record(*this, "SendEvent", name); }

void AttributionInstance::SendEvent(std::string_view name, std::string_view value) {
    _sdk.Record(*this, "SendEvent", name, value);
}

}  // namespace sdk
