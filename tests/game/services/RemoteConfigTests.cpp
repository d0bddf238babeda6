#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/services/RemoteConfigBool.h"
#include "game/services/RemoteConfigInt.h"
#include "game/services/RemoteConfigString.h"
#include "game/services/RemoteSettingsController.h"
#include "support/GameTestScene.h"
#include "support/StaticEvents.h"

namespace {
struct RemoteConfigTestTag {};
}  // namespace

template <>
struct engine::Authoring<RemoteConfig, RemoteConfigTestTag> {
    static void Key(RemoteConfig& config, std::string key) { config._key = std::move(key); }
};

template <>
struct engine::Authoring<RemoteConfigInt, RemoteConfigTestTag> {
    static std::shared_ptr<RemoteConfigInt> Make(const std::string& key, int defaultValue) {
        auto config = std::make_shared<RemoteConfigInt>();
        Authoring<RemoteConfig, RemoteConfigTestTag>::Key(*config, key);
        config->_defaultValue = defaultValue;
        return config;
    }
};

template <>
struct engine::Authoring<RemoteConfigBool, RemoteConfigTestTag> {
    static std::shared_ptr<RemoteConfigBool> Make(const std::string& key, bool defaultValue) {
        auto config = std::make_shared<RemoteConfigBool>();
        Authoring<RemoteConfig, RemoteConfigTestTag>::Key(*config, key);
        config->_defaultValue = defaultValue;
        return config;
    }
};

template <>
struct engine::Authoring<RemoteConfigString, RemoteConfigTestTag> {
    static std::shared_ptr<RemoteConfigString> Make(const std::string& key, std::string defaultValue) {
        auto config = std::make_shared<RemoteConfigString>();
        Authoring<RemoteConfig, RemoteConfigTestTag>::Key(*config, key);
        config->_defaultValue = std::move(defaultValue);
        return config;
    }
};

template <>
struct engine::Authoring<RemoteSettingsController, RemoteConfigTestTag> {
    static void Configs(RemoteSettingsController& controller, std::vector<std::shared_ptr<RemoteConfig>> configs) {
        controller._configs = std::move(configs);
    }
};

namespace {

using Tag = RemoteConfigTestTag;

class RemoteConfigTest : public ::testing::Test {
protected:
    void TearDown() override {
        game.TearDown();
        EXPECT_TRUE(testing_support::StaticEventsWithHandlers().empty());
        EXPECT_TRUE(game.RemoteSettings().OnCompleted.IsEmpty());
    }

    /// A controller for the configs, enabled on its first activation like the scene's.
    RemoteSettingsController& Controller(std::vector<std::shared_ptr<RemoteConfig>> configs) {
        engine::GameObject& object = game.Scene().Construct([&](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& built = scene.CreateObject("remote settings");
            auto& controller = built.AddComponent<RemoteSettingsController>();
            engine::Authoring<RemoteSettingsController, Tag>::Configs(controller, std::move(configs));
            return built;
        });
        return *object.GetComponent<RemoteSettingsController>();
    }

    testing_support::GameTestScene game;
};

TEST_F(RemoteConfigTest, ValuesAreEmptyUntilEnabledThenTheRemoteValueOrTheDefault) {
    game.RemoteSettings().CompleteFetch({{"control", "swipe"}, {"rate_us", true}});
    const auto threshold = engine::Authoring<RemoteConfigInt, Tag>::Make("level_to_show_interstitial", 3);
    const auto control = engine::Authoring<RemoteConfigString, Tag>::Make("control", "tap");
    const auto rateUs = engine::Authoring<RemoteConfigBool, Tag>::Make("rate_us", false);

    EXPECT_FALSE(threshold->Value().has_value());
    EXPECT_EQ(control->Value(), "");
    EXPECT_FALSE(rateUs->Value().has_value());

    Controller({threshold, control, rateUs});
    EXPECT_EQ(threshold->Value(), 3);
    EXPECT_EQ(control->Value(), "swipe");
    EXPECT_EQ(rateUs->Value(), true);
}

TEST_F(RemoteConfigTest, EveryCompletedFetchIsReReadUntilDisabled) {
    const auto threshold = engine::Authoring<RemoteConfigInt, Tag>::Make("level_to_show_interstitial", 3);
    RemoteSettingsController& controller = Controller({threshold});

    game.RemoteSettings().CompleteFetch({{"level_to_show_interstitial", 5}});
    EXPECT_EQ(threshold->Value(), 5);
    game.RemoteSettings().FailFetch(503);
    EXPECT_EQ(threshold->Value(), 5);

    controller.SetEnabled(false);
    game.RemoteSettings().CompleteFetch({{"level_to_show_interstitial", 8}});
    EXPECT_EQ(threshold->Value(), 5);
}

TEST_F(RemoteConfigTest, CompletionThatReportsNoUpdateStillReReads) {
    const auto threshold = engine::Authoring<RemoteConfigInt, Tag>::Make("level_to_show_interstitial", 3);
    Controller({threshold});
    // The service can hold values its completion does not announce as new (say, a cache it
    // loaded): re-pointing the authored key stands in for that here.
    game.RemoteSettings().CompleteFetch({{"cached_threshold", 9}});
    engine::Authoring<RemoteConfig, Tag>::Key(*threshold, "cached_threshold");

    game.RemoteSettings().OnCompleted.Raise(false, false, 304);
    EXPECT_EQ(threshold->Value(), 9);
}

TEST_F(RemoteConfigTest, ConfigFreedWhileEnabledLeavesNoHandlerBehind) {
    auto threshold = engine::Authoring<RemoteConfigInt, Tag>::Make("level_to_show_interstitial", 3);
    threshold->Enable(game.RemoteSettings());
    threshold.reset();
    EXPECT_TRUE(game.RemoteSettings().OnCompleted.IsEmpty());
}

}  // namespace
