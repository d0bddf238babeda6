#pragma once
// The attribution SDK's instance for one key: connect, then send events, fire and forget.

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class AttributionSdk;

class AttributionInstance {
public:
    AttributionInstance(const AttributionInstance&) = delete;
    AttributionInstance& operator=(const AttributionInstance&) = delete;

    /// Starts or refreshes the connection; may be called again at any time (e.g. on every resume).
    void Connect();
    /// Events sent before the first Connect are recorded too, marked as not connected.
    void SendEvent(std::string_view name);
    void SendEvent(std::string_view name, std::string_view value);

    [[nodiscard]] bool IsConnected() const { return _connected; }
    /// Names the key in records and traces; see KeyFingerprint.
    [[nodiscard]] const std::string& KeyFingerprint() const { return _keyFingerprint; }

private:
    friend class AttributionSdk;

    AttributionInstance(AttributionSdk& sdk, std::string keyFingerprint);

    AttributionSdk& _sdk;
    std::string _keyFingerprint;
    bool _connected = false;
};

}  // namespace sdk
