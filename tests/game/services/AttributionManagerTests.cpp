/*
 * Checks when the attribution manager reaches its SDK: on its first frame and on each resume, but
 * not on creation, on later frames or on a pause. The fixture records every SDK call together with
 * the key's fingerprint, and each test reads and empties that list after a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/services/AttributionManager.h"
#include "sdk/attribution/AttributionInstance.h"
#include "sdk/attribution/AttributionKey.h"
#include "sdk/attribution/AttributionSdk.h"
#include "support/GameSceneTest.h"
#include "support/GameTestScene.h"

namespace {
struct AttributionTestTag {};
}  // namespace

template <>
struct engine::Authoring<AttributionManager, AttributionTestTag> {
    // Sets the key directly; this has to happen before the first frame, which is when the manager
    // uses it.
    static void ApiKey(AttributionManager& manager, std::string key) { manager._apiKey = std::move(key); }
};

namespace {

// Made up for the tests.
const std::string kKey = "k3y-manager-9a8b7c6d";

/// A scene with the attribution SDK; writes down every SDK call as "<call> <key fingerprint>".
class AttributionManagerTest : public testing_support::GameSceneTest {
protected:
    // Subscribed before the scene gets the SDK, so no call can slip by unrecorded.
    AttributionManagerTest() {
        attribution.OnTrace.Subscribe<&AttributionManagerTest::Attribution_OnTrace>(this);
        game.Scene().ProvideService(attribution);
    }
    // The calls list is destroyed before the SDK, so the handler must be gone by then.
    ~AttributionManagerTest() override {
        attribution.OnTrace.Unsubscribe<&AttributionManagerTest::Attribution_OnTrace>(this);
    }

    AttributionManager& Manager(std::string key) {
        auto& manager = game.Scene().CreateObject("attribution").AddComponent<AttributionManager>();
        engine::Authoring<AttributionManager, AttributionTestTag>::ApiKey(manager, std::move(key));
        return manager;
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    // Declared before the SDK, which is built from its path and so is destroyed first.
    testing_support::TemporaryDirectory directory;
    // The clock always returns the epoch, as no check here depends on time.
    sdk::AttributionSdk attribution{directory.Path(), [] { return sdk::LocalMilliseconds{}; }};
    std::vector<std::string> calls;

private:
    void Attribution_OnTrace(const sdk::AttributionTraceRecord& record) {
        calls.push_back(std::string(record.call) + " " + std::string(record.keyFingerprint));
    }
};

TEST_F(AttributionManagerTest, ConnectsOnItsFirstFrameAndOnEveryReturnFromTheBackground) {
    AttributionManager& manager = Manager(kKey);
    const std::vector<std::string> connect = {"GetInstance " + sdk::KeyFingerprint(kKey),
                                              "Connect " + sdk::KeyFingerprint(kKey)};
    EXPECT_EQ(manager.AttributionInstance(), nullptr);
    EXPECT_EQ(Take(), std::vector<std::string>{});

    game.Step();
    EXPECT_EQ(Take(), connect);
    ASSERT_NE(manager.AttributionInstance(), nullptr);
    EXPECT_TRUE(manager.AttributionInstance()->IsConnected());

    game.Step(10);
    manager.OnApplicationPause(true);
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "only the first frame and a resume connect";

    // Two rounds show that a resume repeats both calls even though the manager is already
    // connected, and that a pause in between adds none.
    for (int resume = 1; resume <= 2; ++resume) {
        manager.OnApplicationPause(false);
        EXPECT_EQ(Take(), connect) << "resume " << resume;
        manager.OnApplicationPause(true);
        EXPECT_EQ(Take(), std::vector<std::string>{}) << "pause " << resume;
    }
}

// Both moments that would otherwise connect are tried, the first frame and a resume; neither
// reaches the SDK, and no instance is exposed.
TEST_F(AttributionManagerTest, WithoutAKeyAttributionStaysOff) {
    AttributionManager& manager = Manager("");
    game.Step();
    manager.OnApplicationPause(false);
    EXPECT_EQ(Take(), std::vector<std::string>{});
    EXPECT_EQ(manager.AttributionInstance(), nullptr);
}

}  // namespace
