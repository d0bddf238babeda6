/*
 * Loads the remote config values once and then resolves the names other content uses for them.
 * Read fills the list and both maps, so it must run before the lookups, which search by name and
 * report to the referring node. The list and the name map share the same config objects.
 */
#include "authoring/assets/RemoteConfigSet.h"

#include "authoring/ContentFiles.h"
#include "authoring/fields/ServicesFields.h"
#include "game/services/RemoteConfigInt.h"
#include "game/services/RemoteConfigString.h"

namespace authoring {

void RemoteConfigSet::Read(ContentFiles& files) {
    const std::optional<engine::ContentDocument> document = files.Open("remote/configs.json");
    if (!document) return;
    for (const auto& [name, node] : document->Root(files.Report()).Members()) {
        RemoteConfigEntry entry = ReadRemoteConfig(node);
        // An entry without a config is left out whole, so a reference to its name is later
        // reported as unknown.
        if (!entry.config) continue;
        // Copies the pointer before the next line moves it away; in the other order the list would
        // hold a null.
        _all.push_back(entry.config);
        _byName.emplace(std::string(name), std::move(entry.config));
        if (!entry.values.empty()) _textValues.emplace(std::string(name), std::move(entry.values));
    }
}

template <class Config>
std::shared_ptr<const Config> RemoteConfigSet::Find(const engine::ContentNode& reference, std::string_view kind) const {
    const std::optional<std::string> name = reference.Read<std::string>();
    // Returns null without adding a problem here.
    if (!name) return nullptr;
    const auto found = _byName.find(*name);
    if (found == _byName.end()) {
        reference.AddProblem("names no value of remote/configs.json; add \"" + *name + "\" there or fix the name");
        return nullptr;
    }
    // The cast separates a wrong kind from an unknown name: an integer value asked for as text is
    // found, yet gives null and its own message.
    auto config = std::dynamic_pointer_cast<const Config>(found->second);
    if (!config) reference.AddProblem("\"" + *name + "\" must be a " + std::string(kind) + " value");
    return config;
}

std::shared_ptr<const RemoteConfigString> RemoteConfigSet::Text(const engine::ContentNode& reference) const {
    return Find<RemoteConfigString>(reference, "text");
}

std::shared_ptr<const RemoteConfigInt> RemoteConfigSet::Integer(const engine::ContentNode& reference) const {
    return Find<RemoteConfigInt>(reference, "integer");
}

const std::vector<std::string>& RemoteConfigSet::TextValues(const engine::ContentNode& reference) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<std::string> kUnlisted;
    const auto found = _textValues.find(reference.As<std::string>());
    return found == _textValues.end() ? kUnlisted : found->second;
}

}  // namespace authoring
