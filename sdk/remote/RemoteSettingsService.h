#pragma once
// Stand-in for a remote settings service: serves boolean, integer and text values by key, and
// tells listeners when a fetch has completed. Values are typed JSON scalars; a key that is absent
// or holds another type gives the caller's default.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace sdk {

class RemoteSettingsService {
public:
    [[nodiscard]] bool GetBool(const std::string& key, bool defaultValue) const;
    [[nodiscard]] int GetInt(const std::string& key, int defaultValue) const;
    [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue) const;

    /// A fetch finished with `values` (a JSON object of scalars): they are served from now on,
    /// and OnCompleted reports whether anything changed.
    void CompleteFetch(const nlohmann::json& values, int serverResponse = 200);
    /// A fetch failed: the values served before stay.
    void FailFetch(int serverResponse);

    /// (wasUpdatedFromServer, settingsChanged, serverResponse)
    engine::Event<bool, bool, int> OnCompleted;

private:
    nlohmann::json _values = nlohmann::json::object();
};

}  // namespace sdk
