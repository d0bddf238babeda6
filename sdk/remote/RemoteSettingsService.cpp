/*
 * Answers typed lookups from the values of the last completed fetch, falling back to the caller's
 * default. Completing a fetch replaces the whole set and then notifies listeners; a failed one
 * only notifies.
 */
#include "sdk/remote/RemoteSettingsService.h"

#include <limits>

namespace sdk {

bool RemoteSettingsService::GetBool(const std::string& key, bool defaultValue) const {
    const auto found = _values.find(key);
    return found != _values.end() && found->is_boolean() ? found->get<bool>() : defaultValue;
}

int RemoteSettingsService::GetInt(const std::string& key, int defaultValue) const {
    const auto found = _values.find(key);
    // A number with a fraction part, such as 3.0, is not an integer here and gives the default.
    if (found == _values.end() || !found->is_number_integer()) return defaultValue;
    const auto value = found->get<long long>();
    // 3000000000 does not fit a 32-bit int, so it gives the default instead of a wrapped number.
    const bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(value) : defaultValue;
}

std::string RemoteSettingsService::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = _values.find(key);
    return found != _values.end() && found->is_string() ? found->get<std::string>() : defaultValue;
}

void RemoteSettingsService::CompleteFetch(const nlohmann::json& values, int serverResponse) {
    // Anything but an object counts as an empty set.
    const nlohmann::json served = values.is_object() ? values : nlohmann::json::object();
    // Compared before the swap and raised after it, so listeners already read the new values.
    const bool changed = served != _values;
    _values = served;
    OnCompleted.Raise(true, changed, serverResponse);
}

void RemoteSettingsService::FailFetch(int serverResponse) { OnCompleted.Raise(false, false, serverResponse); }

}  // namespace sdk
