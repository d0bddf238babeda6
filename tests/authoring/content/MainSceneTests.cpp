#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "authoring/ContentLibrary.h"
#include "authoring/MainScene.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GUIManager.h"
#include "game/flow/GameController.h"
#include "game/flow/Level.h"
#include "game/flow/MainScreen.h"
#include "game/player/GameScreen.h"
#include "game/progression/ResultScreen.h"
#include "support/GameTestScene.h"
#include "support/StaticEvents.h"

namespace {

using ::testing::IsEmpty;

/// Collects what the game logs, for checking that nothing went wrong.
class LogCapture {
public:
    LogCapture() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
            if (level != engine::LogLevel::Info) _problems.emplace_back(message);
        });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { engine::Log::SetSink({}); }

    [[nodiscard]] const std::vector<std::string>& Problems() const { return _problems; }

private:
    std::vector<std::string> _problems;
};

class MainSceneTest : public ::testing::Test {
protected:
    // Content is loaded before any scene exists: the loader checks animators in a scene of its own.
    static void SetUpTestSuite() {
        engine::ContentReport report;
        _content = authoring::LoadContent(PL_SHIPPED_CONTENT_DIR, report);
        ASSERT_NE(_content, nullptr) << report.Format();
    }
    static void TearDownTestSuite() { _content.reset(); }

    void TearDown() override {
        _game.TearDown();
        EXPECT_THAT(testing_support::StaticEventsWithHandlers(), IsEmpty());
    }

    /// Presses and releases the active button of that name, then runs the frame that delivers it.
    void Click(const char* buttonName) {
        engine::UISystem& ui = _game.Scene().GetUI();
        engine::Button* button = ui.FindActiveButton(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        const engine::Vector2 centre =
            engine::UISystem::ScreenCentre(*button->GetGameObject().GetComponent<engine::UIRect>());
        ui.QueuePointerDown(0, centre);
        ui.QueuePointerUp(0, centre);
        _game.Step();
    }

    template <class T>
    T* ComponentOn(const char* objectName) {
        engine::GameObject* object = _game.Scene().Find(objectName);
        return object ? object->GetComponent<T>() : nullptr;
    }

    static inline std::shared_ptr<const authoring::ContentLibrary> _content;
    testing_support::GameTestScene _game;
};

TEST_F(MainSceneTest, BuildsTheGameWithItsScreensAndStartsALevelOnATap) {
    LogCapture log;
    authoring::BuildMainScene(_game.Scene(), *_content);

    ASSERT_NE(ComponentOn<GameController>("Game"), nullptr);
    EXPECT_EQ(&GameController::Instance(), ComponentOn<GameController>("Game"));
    ASSERT_NE(ComponentOn<GUIManager>("Canvas"), nullptr);
    EXPECT_EQ(&GUIManager::Instance(), ComponentOn<GUIManager>("Canvas"));
    ASSERT_NE(ComponentOn<MainScreen>("MainScreen"), nullptr);
    EXPECT_EQ(ComponentOn<MainScreen>("MainScreen")->ScreenType(), ScreenTypes::Main);
    ASSERT_NE(ComponentOn<GameScreen>("GameScreen"), nullptr);
    EXPECT_EQ(ComponentOn<GameScreen>("GameScreen")->ScreenType(), ScreenTypes::Game);
    ASSERT_NE(ComponentOn<ResultScreen>("ResultScreen"), nullptr);
    EXPECT_EQ(ComponentOn<ResultScreen>("ResultScreen")->ScreenType(), ScreenTypes::Result);
    EXPECT_NE(_game.Scene().GetResources().Load("NukeConeExplosionFire"), nullptr);

    // The start routine builds the first attempt on the game's second frame and shows the main screen.
    _game.Step(3);
    ASSERT_NE(GameController::Instance().Level(), nullptr);
    EXPECT_EQ(GameController::Instance().Level()->Id(), "level_0");
    EXPECT_EQ(ComponentOn<engine::Text>("LevelLabel")->GetText(), "LEVEL 1");

    Click("TapToStartButton");
    EXPECT_TRUE(ComponentOn<GameScreen>("GameScreen")->IsActiveAndEnabled());
    EXPECT_FALSE(ComponentOn<MainScreen>("MainScreen")->IsActiveAndEnabled());
    EXPECT_NE(_game.Scene().GetUI().FindActiveButton("RestartButton"), nullptr);
    EXPECT_THAT(log.Problems(), IsEmpty());
}

TEST_F(MainSceneTest, EveryTemplateBuildsAndWakesWithoutAProblem) {
    LogCapture log;
    for (const std::shared_ptr<const engine::Template>& recipe : _content->Templates()) {
        SCOPED_TRACE(recipe->Name());
        const engine::GameObject& built = _game.Scene().Instantiate(*recipe);
        EXPECT_TRUE(built.ActiveInHierarchy());
    }
    _game.Step(2);
    EXPECT_THAT(log.Problems(), IsEmpty());
}

}  // namespace
