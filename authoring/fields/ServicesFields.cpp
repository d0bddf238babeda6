#include "authoring/fields/ServicesFields.h"

#include <string>

#include "game/services/RemoteConfigBool.h"
#include "game/services/RemoteConfigInt.h"
#include "game/services/RemoteConfigString.h"
#include "game/services/RemoteSettingsController.h"

using authoring::ContentSource;
using engine::ContentNode;

namespace {

enum class RemoteValueType { Boolean, Integer, Text };

constexpr engine::EnumName<RemoteValueType> kRemoteValueTypeNames[] = {
    {"boolean", RemoteValueType::Boolean},
    {"integer", RemoteValueType::Integer},
    {"text", RemoteValueType::Text},
};

}  // namespace

template <>
struct engine::Authoring<RemoteConfig, ContentSource> {
    static void SetKey(RemoteConfig& config, std::string key) { config._key = std::move(key); }
};

template <>
struct engine::Authoring<RemoteConfigBool, ContentSource> {
    static void SetDefault(RemoteConfigBool& config, bool value) { config._defaultValue = value; }
};

template <>
struct engine::Authoring<RemoteConfigInt, ContentSource> {
    static void SetDefault(RemoteConfigInt& config, int value) { config._defaultValue = value; }
};

void engine::Authoring<RemoteConfigString, ContentSource>::SetDefault(RemoteConfigString& config, std::string value) {
    config._defaultValue = std::move(value);
}

const std::string& engine::Authoring<RemoteConfigString, ContentSource>::DefaultValue(
    const RemoteConfigString& config) {
    return config._defaultValue;
}

namespace {

template <class Config, class Value>
std::shared_ptr<RemoteConfig> ReadConfig(const ContentNode& node) {
    auto config = std::make_shared<Config>();
    engine::Authoring<RemoteConfig, ContentSource>::SetKey(*config, node.Required<std::string>("key"));
    engine::Authoring<Config, ContentSource>::SetDefault(*config, node.Required<Value>("default"));
    return config;
}

}  // namespace

namespace authoring {

std::shared_ptr<RemoteConfig> ReadRemoteConfig(const ContentNode& node) {
    node.ExpectOnly({"type", "key", "default"});
    const std::optional<RemoteValueType> type = node.Child("type").ReadEnum(kRemoteValueTypeNames);
    if (!type) return nullptr;
    switch (*type) {
        case RemoteValueType::Boolean:
            return ReadConfig<RemoteConfigBool, bool>(node);
        case RemoteValueType::Integer:
            return ReadConfig<RemoteConfigInt, int>(node);
        case RemoteValueType::Text:
            return ReadConfig<RemoteConfigString, std::string>(node);
    }
    return nullptr;
}

}  // namespace authoring

void engine::Authoring<RemoteSettingsController, ContentSource>::Apply(
    RemoteSettingsController& controller, const std::vector<std::shared_ptr<RemoteConfig>>& configs) {
    controller._configs = configs;
}
