/*
 * Reads remote config values and ad unit ids from content, and hands finished objects to the
 * service classes. ReadRemoteConfig chooses the config class from "type", ReadConfig fills its key
 * and default, and a text value also gets its list of permitted texts. Ad unit ids are checked one
 * by one for format and then against each other. Problems are recorded on the node concerned and
 * do not stop the reading, so the caller must look at the recorded problems and not just at the
 * result.
 */
#include "authoring/fields/ServicesFields.h"

#include <algorithm>
#include <optional>
#include <string>

#include "game/services/AdvertisingManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/GameAnalyticsController.h"
#include "game/services/RemoteConfigBool.h"
#include "game/services/RemoteConfigInt.h"
#include "game/services/RemoteConfigString.h"
#include "game/services/RemoteSettingsController.h"
#include "game/services/UnitIds.h"

using authoring::ContentSource;
using engine::ContentNode;

namespace {

enum class RemoteValueType { Boolean, Integer, Text };

// These are the spellings that content uses in "type". A new kind needs an entry here, an
// enumerator above and a case in ReadRemoteConfig.
constexpr engine::EnumName<RemoteValueType> kRemoteValueTypeNames[] = {
    {"boolean", RemoteValueType::Boolean},
    {"integer", RemoteValueType::Integer},
    {"text", RemoteValueType::Text},
};

}  // namespace

template <>
struct engine::Authoring<RemoteConfig, ContentSource> {
    // The key is set through the base class, so ReadConfig uses this one function for all three
    // config kinds.
    static void SetKey(RemoteConfig& config, std::string key) { config._key = std::move(key); }
};

// Each config kind has a SetDefault of the same name, which lets ReadConfig call it without
// knowing the class.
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

// Returns a reference to the string inside the config, so it must not be used after the config is
// gone.
const std::string& engine::Authoring<RemoteConfigString, ContentSource>::DefaultValue(
    const RemoteConfigString& config) {
    return config._defaultValue;
}

namespace {

// Value is the type that "default" is read as and has to suit the SetDefault of Config, as in the
// pairs RemoteConfigBool with bool and RemoteConfigInt with int. The result is returned as the
// base type, so the caller has to remember which kind it asked for.
template <class Config, class Value>
std::shared_ptr<RemoteConfig> ReadConfig(const ContentNode& node) {
    auto config = std::make_shared<Config>();
    engine::Authoring<RemoteConfig, ContentSource>::SetKey(*config, node.Required<std::string>("key"));
    engine::Authoring<Config, ContentSource>::SetDefault(*config, node.Required<Value>("default"));
    return config;
}

}  // namespace

namespace authoring {

namespace {

std::vector<std::string> ReadTextValues(const ContentNode& node, const RemoteConfigString& config) {
    const ContentNode list = node.OptionalChild("values");
    std::vector<std::string> values;
    for (const ContentNode& element : list.Elements()) values.push_back(element.As<std::string>());
    // Leaving the list out is allowed and gives an empty result without a problem; a list that is
    // present but empty is reported below.
    if (!list.Exists()) return values;
    if (values.empty()) list.AddProblem("is empty; list the texts the remote settings may send, or leave it out");
    const std::string& fallback = engine::Authoring<RemoteConfigString, ContentSource>::DefaultValue(config);
    // The default has to be one of the listed texts. With the default "b" and the values "a" and
    // "c" a problem is added, and the list is still returned as written. An empty list skips this
    // test, so it is reported once and not twice.
    if (!values.empty() && std::find(values.begin(), values.end(), fallback) == values.end()) {
        list.AddProblem("does not hold the default \"" + fallback + "\"; add it");
    }
    return values;
}

}  // namespace

RemoteConfigEntry ReadRemoteConfig(const ContentNode& node) {
    node.ExpectOnly({"type", "key", "default", "values"});
    const std::optional<RemoteValueType> type = node.Child("type").ReadEnum(kRemoteValueTypeNames);
    if (!type) return {};
    // The stray list is reported, but the boolean or integer is still read below. HasKey comes
    // first so that "values" is only asked for when it is there.
    if (*type != RemoteValueType::Text && node.HasKey("values")) {
        node.Child("values").AddProblem("only a text value lists the values it may take; remove it");
    }
    switch (*type) {
        case RemoteValueType::Boolean:
            return {ReadConfig<RemoteConfigBool, bool>(node), {}};
        case RemoteValueType::Integer:
            return {ReadConfig<RemoteConfigInt, int>(node), {}};
        case RemoteValueType::Text: {
            // The config is built before the list is read, because ReadTextValues compares the
            // list with the default already stored in it. The static_cast is valid since this
            // ReadConfig call creates a RemoteConfigString.
            std::shared_ptr<RemoteConfig> config = ReadConfig<RemoteConfigString, std::string>(node);
            std::vector<std::string> values = ReadTextValues(node, static_cast<const RemoteConfigString&>(*config));
            return {std::move(config), std::move(values)};
        }
    }
    return {};
}

}  // namespace authoring

void engine::Authoring<RemoteSettingsController, ContentSource>::Apply(
    RemoteSettingsController& controller, const std::vector<std::shared_ptr<RemoteConfig>>& configs) {
    // The controller shares these config objects with the caller, and they are not const, so a
    // change made through one holder is seen by the others.
    controller._configs = configs;
}

namespace {

// The ad network issues every unit id as 32 lowercase hexadecimal digits.
constexpr std::size_t kUnitIdLength = 32;

// Both the length and the alphabet must match: 31 digits fail, and so do 32 characters with an
// uppercase "A" among them.
bool IsUnitId(const std::string& id) {
    return id.size() == kUnitIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string ReadUnitId(const ContentNode& node, std::string_view key) {
    const ContentNode child = node.Child(key);
    const std::optional<std::string> id = child.Read<std::string>();
    // When no string could be read, the format check is skipped, so no second message is added
    // about its digits.
    if (!id) return "";
    if (!IsUnitId(*id)) {
        child.AddProblem("\"" + *id +
                         "\" is not an ad unit id; the network issues them as 32 lowercase hexadecimal digits "
                         "(0-9, a-f)");
    }
    // An id in the wrong format is reported but still returned, so the comparison of ids in Read
    // covers it too.
    return *id;
}

}  // namespace

void engine::Authoring<Advertising::UnitIds, ContentSource>::Read(Advertising::UnitIds& unitIds,
                                                                  const ContentNode& node) {
    node.ExpectOnly({"interstitial", "rewardedVideo", "banner"});
    unitIds._interstitialUnitId = ReadUnitId(node, "interstitial");
    unitIds._rewardedUnitId = ReadUnitId(node, "rewardedVideo");
    unitIds._bannerUnitId = ReadUnitId(node, "banner");
    // The manager keeps one status per id: a shared id would mix two units' ads.
    const auto requireOwn = [&node](std::string_view key, const std::string& id, std::string_view otherKey,
                                    const std::string& other) {
        // Empty ids are left out of the comparison, so two units without an id do not count as a
        // clash.
        if (!id.empty() && id == other) {
            node.Child(key).AddProblem("is the same as " + std::string(otherKey) + "; give each unit its own id");
        }
    };
    // Three calls cover each pair once, and the problem lands on the first key given. If all three
    // ids are equal, "rewardedVideo" gets one problem and "banner" gets two.
    requireOwn("rewardedVideo", unitIds._rewardedUnitId, "interstitial", unitIds._interstitialUnitId);
    requireOwn("banner", unitIds._bannerUnitId, "interstitial", unitIds._interstitialUnitId);
    requireOwn("banner", unitIds._bannerUnitId, "rewardedVideo", unitIds._rewardedUnitId);
}

void engine::Authoring<Advertising::AdvertisingManager, ContentSource>::Apply(
    Advertising::AdvertisingManager& manager, std::shared_ptr<const Advertising::UnitIds> unitIds) {
    manager._unitIds = std::move(unitIds);
}

void engine::Authoring<GameAnalyticsController, ContentSource>::Apply(
    GameAnalyticsController& analytics, std::shared_ptr<const RemoteConfigString> remoteConfigControl) {
    analytics._remoteConfigControl = std::move(remoteConfigControl);
}

void engine::Authoring<AttributionManager, ContentSource>::Apply(AttributionManager& manager,
                                                                 const std::string& apiKey) {
    manager._apiKey = apiKey;
}
