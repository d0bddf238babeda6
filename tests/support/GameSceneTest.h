#pragma once
// A test fixture over a GameTestScene that checks, once the scene is torn down, that no static
// event kept a handler.

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "support/GameTestScene.h"
#include "support/StaticEvents.h"

namespace testing_support {

class GameSceneTest : public ::testing::Test {
protected:
    /// Tears the scene down (every OnDisable and OnDestroy runs), then checks the static events.
    void TearDown() override {
        game.TearDown();
        ExpectNoStaticEventHandlers();
    }

    [[nodiscard]] engine::Scene& Scene() { return game.Scene(); }

    GameTestScene game;
};

}  // namespace testing_support
