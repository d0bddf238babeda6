#pragma once
// The remote config values of remote/configs.json, by name, for the fields that refer to them.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentNode.h"

class RemoteConfig;
class RemoteConfigInt;
class RemoteConfigString;

namespace authoring {

class ContentFiles;

class RemoteConfigSet {
public:
    /// Reads every value of remote/configs.json (an object of NAME: {"type", "key", "default",
    /// "values"}).
    void Read(ContentFiles& files);

    /// Every value, in the order of their names; the remote settings controller keeps them current.
    [[nodiscard]] const std::vector<std::shared_ptr<RemoteConfig>>& All() const { return _all; }
    /// The text value named at `reference`; null with a problem when there is none.
    [[nodiscard]] std::shared_ptr<const RemoteConfigString> Text(const engine::ContentNode& reference) const;
    /// The integer value named at `reference`; null with a problem when there is none.
    [[nodiscard]] std::shared_ptr<const RemoteConfigInt> Integer(const engine::ContentNode& reference) const;
    /// The texts the text value named at `reference` may take; empty when the content does not say.
    [[nodiscard]] const std::vector<std::string>& TextValues(const engine::ContentNode& reference) const;

private:
    template <class Config>
    [[nodiscard]] std::shared_ptr<const Config> Find(const engine::ContentNode& reference, std::string_view kind) const;

    std::vector<std::shared_ptr<RemoteConfig>> _all;
    std::map<std::string, std::shared_ptr<RemoteConfig>, std::less<>> _byName;
    std::map<std::string, std::vector<std::string>, std::less<>> _textValues;
};

}  // namespace authoring
