#pragma once
// Remote config assets for game tests.

#include <memory>
#include <string>
#include <utility>

#include "game/services/RemoteConfig.h"
#include "support/SharedAuthoring.h"

template <>
struct engine::Authoring<RemoteConfig, testing_support::SharedBuilderTag> {
    /// A `TConfig` (RemoteConfigInt, RemoteConfigBool, RemoteConfigString) read under `key`,
    /// worth `defaultValue` where the remote settings have no value for it.
    template <class TConfig, class TValue>
    static std::shared_ptr<TConfig> Make(std::string key, TValue defaultValue) {
        auto config = std::make_shared<TConfig>();
        Key(*config, std::move(key));
        config->_defaultValue = std::move(defaultValue);
        return config;
    }
    static void Key(RemoteConfig& config, std::string key) { config._key = std::move(key); }
};
