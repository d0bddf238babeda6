/*
 * Collects the names of static events that still have handlers and turns them into a test
 * expectation. Static events outlive any scene, so a handler left by one test could be called in a
 * later one, after its object is gone. The check belongs after the scene's teardown, as in
 * GameSceneTest::TearDown, since live components may still be subscribed before it.
 */
#pragma once
// Every static event of the game, for checking that a torn-down scene left no handler behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GameEvents.h"
#include "game/flow/MainScreen.h"
#include "game/flow/TutorialEvents.h"
#include "game/player/GameScreen.h"
#include "game/services/AdvertisingManager.h"

namespace testing_support {

/// Names of the static events that still have handlers.
inline std::vector<std::string> StaticEventsWithHandlers() {
    std::vector<std::string> found;
    // Generic, because the events may differ in payload type; it needs only IsEmpty from them.
    auto check = [&found](const auto& event, const char* name) {
        if (!event.IsEmpty()) found.push_back(name);
    };
    // The list is kept by hand: a new static event goes unchecked until it gets a line here, and a
    // renamed one needs its text changed too.
    check(GameEvents::OnGameStopped, "GameEvents::OnGameStopped");
    check(GameEvents::OnLevelFinished, "GameEvents::OnLevelFinished");
    check(GameEvents::OnLevelRestarted, "GameEvents::OnLevelRestarted");
    check(GameEvents::OnLevelStarted, "GameEvents::OnLevelStarted");
    check(GameEvents::OnSoftCurrencyChanged, "GameEvents::OnSoftCurrencyChanged");
    check(GameEvents::OnUpgradeDone, "GameEvents::OnUpgradeDone");
    check(GameEvents::OnControlTypeConfigured, "GameEvents::OnControlTypeConfigured");
    check(GameEvents::OnCarOvertaked, "GameEvents::OnCarOvertaked");
    check(GameEvents::OnCrashed, "GameEvents::OnCrashed");
    check(GameEvents::OnTutorialActivityChanged, "GameEvents::OnTutorialActivityChanged");
    check(TutorialEvents::OnOvertakeStarted, "TutorialEvents::OnOvertakeStarted");
    check(TutorialEvents::OnBeforeOvertake, "TutorialEvents::OnBeforeOvertake");
    check(TutorialEvents::OnOvertakePause, "TutorialEvents::OnOvertakePause");
    check(TutorialEvents::OnOvertakeResume, "TutorialEvents::OnOvertakeResume");
    check(TutorialEvents::OnOvertakeFinished, "TutorialEvents::OnOvertakeFinished");
    check(TutorialEvents::OnTutorialFinished, "TutorialEvents::OnTutorialFinished");
    check(MainScreen::OnTapToStartClicked, "MainScreen::OnTapToStartClicked");
    check(GameScreen::OnActivityChanged, "GameScreen::OnActivityChanged");
    check(GameScreen::OnDragged, "GameScreen::OnDragged");
    check(GameScreen::OnPointerDowned, "GameScreen::OnPointerDowned");
    check(Advertising::AdvertisingManager::OnTryShowInterstitial, "AdvertisingManager::OnTryShowInterstitial");
    check(Advertising::AdvertisingManager::OnShowInterstitial, "AdvertisingManager::OnShowInterstitial");
    check(Advertising::AdvertisingManager::OnTryShowRewarded, "AdvertisingManager::OnTryShowRewarded");
    check(Advertising::AdvertisingManager::OnShowRewarded, "AdvertisingManager::OnShowRewarded");
    return found;
}

/// Checks that no static event kept a handler; call it once the scene is torn down.
inline void ExpectNoStaticEventHandlers() {
    // This only looks and removes nothing, so a leaked handler can also fail later tests in the
    // same process; start with the first failure.
    const std::vector<std::string> handled = StaticEventsWithHandlers();
    // One expectation over the whole list names all the leaks at once, and being non-fatal it lets
    // the caller carry on.
    EXPECT_TRUE(handled.empty()) << "static events that kept a handler: " << ::testing::PrintToString(handled);
}

}  // namespace testing_support
