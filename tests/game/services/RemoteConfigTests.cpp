/*
 * Checks that remote config values stay empty until a controller enables them, then hold the
 * fetched value or the authored default, and are read again at each completed fetch. Tests drive
 * the game's remote settings service by hand and build the controller through the fixture, which
 * fills in the configs while the object is still being constructed. After each test the fixture
 * also requires that nobody is left listening for completed fetches.
 */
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
#include "support/GameSceneTest.h"
#include "support/RemoteConfigBuilder.h"

namespace {
// Being local to this file, the tag makes the Authoring specialisation below a type of its own, so
// it cannot clash with one another test file declares for the same controller.
struct RemoteConfigTestTag {};
}  // namespace

template <>
struct engine::Authoring<RemoteSettingsController, RemoteConfigTestTag> {
    static void Configs(RemoteSettingsController& controller, std::vector<std::shared_ptr<RemoteConfig>> configs) {
        controller._configs = std::move(configs);
    }
};

namespace {

using RemoteConfigs = testing_support::SharedAuthoring<RemoteConfig>;

class RemoteConfigTest : public testing_support::GameSceneTest {
protected:
    void TearDown() override {
        GameSceneTest::TearDown();
        // Checked after the base teardown, so a handler that outlives it fails whichever test left
        // it.
        EXPECT_TRUE(game.RemoteSettings().OnCompleted.IsEmpty());
    }

    /// A controller for the configs, enabled on its first activation like the scene's.
    RemoteSettingsController& Controller(std::vector<std::shared_ptr<RemoteConfig>> configs) {
        engine::GameObject& object = game.Scene().Construct([&](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& built = scene.CreateObject("remote settings");
            auto& controller = built.AddComponent<RemoteSettingsController>();
            engine::Authoring<RemoteSettingsController, RemoteConfigTestTag>::Configs(controller, std::move(configs));
            return built;
        });
        return *object.GetComponent<RemoteSettingsController>();
    }

};

TEST_F(RemoteConfigTest, ValuesAreEmptyUntilEnabledThenTheRemoteValueOrTheDefault) {
    // Completes before any config is enabled and leaves out the threshold's key: the later enable
    // must find two stored values and fall back to 3 for the third.
    game.RemoteSettings().CompleteFetch({{"control", "swipe"}, {"rate_us", true}});
    const auto threshold = RemoteConfigs::Make<RemoteConfigInt>("level_to_show_interstitial", 3);
    const auto control = RemoteConfigs::Make<RemoteConfigString>("control", "tap");
    const auto rateUs = RemoteConfigs::Make<RemoteConfigBool>("rate_us", false);

    EXPECT_FALSE(threshold->Value().has_value());
    EXPECT_EQ(control->Value(), "");
    EXPECT_FALSE(rateUs->Value().has_value());

    Controller({threshold, control, rateUs});
    EXPECT_EQ(threshold->Value(), 3);
    EXPECT_EQ(control->Value(), "swipe");
    EXPECT_EQ(rateUs->Value(), true);
}

TEST_F(RemoteConfigTest, EveryCompletedFetchIsReReadUntilTheControllerIsDestroyed) {
    const auto threshold = RemoteConfigs::Make<RemoteConfigInt>("level_to_show_interstitial", 3);
    RemoteSettingsController& controller = Controller({threshold});

    game.RemoteSettings().CompleteFetch({{"level_to_show_interstitial", 5}});
    EXPECT_EQ(threshold->Value(), 5);
    game.RemoteSettings().FailFetch(503);
    EXPECT_EQ(threshold->Value(), 5);

    // Switching the controller off and on neither stops the refreshes nor reads anew.
    controller.SetEnabled(false);
    game.RemoteSettings().CompleteFetch({{"level_to_show_interstitial", 8}});
    EXPECT_EQ(threshold->Value(), 8);
    // No fetch has delivered this key, so a read on enabling would give the default 3; keeping 8
    // proves that none happened.
    RemoteConfigs::Key(*threshold, "cached_threshold");
    controller.SetEnabled(true);
    EXPECT_EQ(threshold->Value(), 8);

    game.Scene().Destroy(&controller.GetGameObject());
    game.Step();
    // The config now reads the key delivered here, so a handler still subscribed would turn 8 into
    // 9.
    game.RemoteSettings().CompleteFetch({{"cached_threshold", 9}});
    EXPECT_EQ(threshold->Value(), 8);
}

TEST_F(RemoteConfigTest, CompletionThatReportsNoUpdateStillReReads) {
    const auto threshold = RemoteConfigs::Make<RemoteConfigInt>("level_to_show_interstitial", 3);
    Controller({threshold});
    // The service can hold values its completion does not announce as new (say, a cache it
    // loaded): re-pointing the authored key stands in for that here.
    game.RemoteSettings().CompleteFetch({{"cached_threshold", 9}});
    RemoteConfigs::Key(*threshold, "cached_threshold");

    // Raised by hand with no new fetch, so 9 can only come from what the service already holds.
    game.RemoteSettings().OnCompleted.Raise(false, false, 304);
    EXPECT_EQ(threshold->Value(), 9);
}

TEST_F(RemoteConfigTest, ConfigFreedWhileEnabledLeavesNoHandlerBehind) {
    auto threshold = RemoteConfigs::Make<RemoteConfigInt>("level_to_show_interstitial", 3);
    threshold->Enable(game.RemoteSettings());
    // Drops the test's only reference without disabling first, so the config's destruction itself
    // has to remove the handler.
    threshold.reset();
    EXPECT_TRUE(game.RemoteSettings().OnCompleted.IsEmpty());
}

}  // namespace
