// The game screen turns pointers into finger events and shows the tutorial overlays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameEvents.h"
#include "game/flow/TutorialEvents.h"
#include "game/player/GameScreen.h"
#include "support/GameSceneTest.h"
#include "support/NamedCases.h"

namespace {
// An empty tag. It gives the specialisation below a type of its own, so it cannot collide with
// another test's authoring of the same screen.
struct GameScreenTestContent {};
}  // namespace

// A specialisation has to be declared in a namespace that encloses the template, which is why the
// unnamed namespace is closed before it and opened again after it.
template <>
struct engine::Authoring<GameScreen, GameScreenTestContent> {
    static void Apply(GameScreen& screen, engine::Image& image, engine::GameObject& finger, engine::GameObject& hint,
                      engine::Text& message) {
        screen._image = image;
        screen._fingerTutorial = finger;
        screen._generalTutorial = hint;
        screen._tutorialMessage = message;
    }
};

namespace {

/// The finger events of the game screen, in order, while it lives.
class InputLog {
public:
    // The events are static and outlive this object, so what is subscribed here with its address
    // has to be removed again in the destructor, handler by handler.
    InputLog() {
        GameScreen::OnActivityChanged.Subscribe<&InputLog::OnActivityChanged>(this);
        GameScreen::OnPointerDowned.Subscribe<&InputLog::OnPointerDowned>(this);
        GameScreen::OnDragged.Subscribe<&InputLog::OnDragged>(this);
    }
    ~InputLog() {
        GameScreen::OnActivityChanged.Unsubscribe<&InputLog::OnActivityChanged>(this);
        GameScreen::OnPointerDowned.Unsubscribe<&InputLog::OnPointerDowned>(this);
        GameScreen::OnDragged.Unsubscribe<&InputLog::OnDragged>(this);
    }

    std::vector<std::string> lines;

private:
    void OnActivityChanged(bool isDown) { lines.push_back(isDown ? "down" : "up"); }
    void OnPointerDowned(const engine::PointerEventData& data) { lines.push_back("press " + std::to_string(data.pointerId)); }
    void OnDragged(const engine::PointerEventData& data) {
        // The horizontal delta is cut to a whole number, which keeps the expected lines short and
        // free of float formatting.
        lines.push_back("drag " + std::to_string(static_cast<int>(data.delta.x)));
    }
};

class GameScreenTest : public testing_support::GameSceneTest {
protected:
    void SetUp() override {
        // The objects are created and wired inside the callback, so the screen has its references
        // before Construct gets the canvas back.
        game.Scene().Construct([this](engine::Scene& built) -> engine::GameObject& {
            engine::GameObject& canvas = built.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::GameObject& screenObject = built.CreateObject("GameScreen", &canvas.GetTransform());
            screenObject.AddComponent<engine::UIRect>();
            screenObject.AddComponent<engine::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});  // catches the touches
            screen = &screenObject.AddComponent<GameScreen>();

            image = &built.CreateObject("TutorialImage", &screenObject.GetTransform()).AddComponent<engine::Image>();
            // The text sits under the image, so hiding the image hides the message too, while its
            // text can still be read and checked.
            message = &built.CreateObject("Message", &image->GetTransform()).AddComponent<engine::Text>();
            finger = &built.CreateObject("Finger", &screenObject.GetTransform());
            hint = &built.CreateObject("GeneralHint", &screenObject.GetTransform());
            engine::Authoring<GameScreen, GameScreenTestContent>::Apply(*screen, *image, *finger, *hint, *message);
            return canvas;
        });
    }

    // These read the object's own switch, not whether its parents are on. An overlay can therefore
    // count as shown while the whole screen is off.
    [[nodiscard]] bool ImageShown() const { return image->GetGameObject().ActiveSelf(); }
    [[nodiscard]] bool FingerShown() const { return finger->ActiveSelf(); }
    void SetScreenShown(bool shown) { screen->GetGameObject().SetActive(shown); }

    // Plain pointers filled by SetUp; the objects belong to the scene.
    GameScreen* screen = nullptr;
    engine::Image* image = nullptr;
    engine::Text* message = nullptr;
    engine::GameObject* finger = nullptr;
    engine::GameObject* hint = nullptr;
};

struct PointerStep {
    enum Action { Down, Move, Up } action;
    int pointerId;
    float x;
};

using testing_support::PrintTo;

struct GestureCase {
    std::string name;
    std::vector<PointerStep> steps;
    std::vector<std::string> expected;
};

// Takes the scene from GameScreenTest and adds the parameter, so a gesture runs against a freshly
// built screen.
class GameScreenGesture : public GameScreenTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(GameScreenGesture, BecomesFingerEvents) {
    InputLog log;
    engine::UISystem& ui = game.Scene().GetUI();
    for (const PointerStep& step : GetParam().steps) {
        const engine::Vector2 position{step.x, 960.0f};
        switch (step.action) {
            case PointerStep::Down: ui.QueuePointerDown(step.pointerId, position); break;
            case PointerStep::Move: ui.QueuePointerMove(step.pointerId, position); break;
            case PointerStep::Up: ui.QueuePointerUp(step.pointerId, position); break;
        }
    }
    // All pointer steps are queued first and handled in this one frame, so a complete gesture has
    // to come out in order, without being merged or dropped.
    game.Step();
    EXPECT_EQ(log.lines, GetParam().expected);
}

// A drag reports the way since the previous pointer position, not since the press: 500 to 510 to
// 530 gives 10 and then 20. With two fingers, down and up are raised once per finger, whichever is
// lifted first.
INSTANTIATE_TEST_SUITE_P(
    PlayerInput, GameScreenGesture,
    ::testing::Values(
        GestureCase{"Tap", {{PointerStep::Down, 0, 500}, {PointerStep::Up, 0, 500}}, {"down", "press 0", "up"}},
        GestureCase{"PressWithDrags",
                    {{PointerStep::Down, 0, 500}, {PointerStep::Move, 0, 510}, {PointerStep::Move, 0, 530},
                     {PointerStep::Up, 0, 530}},
                    {"down", "press 0", "drag 10", "drag 20", "up"}},
        GestureCase{"SecondFingerLiftedFirst",
                    {{PointerStep::Down, 0, 300}, {PointerStep::Down, 1, 700}, {PointerStep::Up, 1, 700},
                     {PointerStep::Up, 0, 300}},
                    {"down", "press 0", "down", "press 1", "up", "up"}}),
    testing_support::CaseName{});

TEST_F(GameScreenTest, SwitchingTheScreenOffEndsAHoldWhoseReleaseItWouldNeverSee) {
    InputLog log;
    engine::UISystem& ui = game.Scene().GetUI();
    const engine::Vector2 left{300.0f, 960.0f};
    const engine::Vector2 right{700.0f, 960.0f};

    // A tap that is over before the screen goes off leaves nothing to end.
    ui.QueuePointerDown(0, left);
    ui.QueuePointerUp(0, left);
    game.Step();
    // The finger is already up, so switching off must not add a second "up".
    SetScreenShown(false);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down", "press 0", "up"}));

    // Two fingers held as the screen goes off: the hold ends once, and the lifts that follow over
    // the hidden screen end nothing more.
    SetScreenShown(true);
    // Starts the list afresh, so that the expected lines cover only the two held fingers.
    log.lines.clear();
    ui.QueuePointerDown(0, left);
    ui.QueuePointerDown(1, right);
    game.Step();
    // Switching off raises a single "up" for both fingers, unlike two lifts on a visible screen,
    // which raise two.
    SetScreenShown(false);
    ui.QueuePointerUp(0, left);
    ui.QueuePointerUp(1, right);
    // The queued lifts are handled while the screen is off and must leave the log as it is.
    game.Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down", "press 0", "down", "press 1", "up"}));

    // Shown again, the screen starts with no finger held.
    SetScreenShown(true);
    log.lines.clear();
    ui.QueuePointerDown(0, left);
    ui.QueuePointerUp(0, left);
    game.Step();
    // Switching off after a finished tap shows that the earlier hold was forgotten. If the two
    // fingers still counted as held, another "up" would follow here.
    SetScreenShown(false);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down", "press 0", "up"}));
}

TEST_F(GameScreenTest, TutorialStepsShowAndHideTheImageAndTheFinger) {
    struct Expected {
        // A pointer to the event itself, so that the loop can both raise it and recognise it.
        engine::Event<>* step;
        const char* name;
        bool image;
        bool finger;
    };
    const Expected sequence[] = {
        {&TutorialEvents::OnBeforeOvertake, "before overtake", true, true},
        {&TutorialEvents::OnOvertakeStarted, "overtake started", false, true},
        {&TutorialEvents::OnOvertakePause, "pause", true, true},
        {&TutorialEvents::OnOvertakeResume, "resume", false, true},
        {&TutorialEvents::OnOvertakeFinished, "overtake finished", true, true},
        {&TutorialEvents::OnTutorialFinished, "tutorial finished", false, false},
    };
    EXPECT_EQ(message->GetText(), "HOLD TO OVERTAKE");
    // The steps build on one another: a row gives the state left after its own event and the ones
    // before it. The finger, for example, appears with the first step and goes only with the last.
    for (const Expected& expected : sequence) {
        expected.step->Raise();
        EXPECT_EQ(ImageShown(), expected.image) << expected.name;
        EXPECT_EQ(FingerShown(), expected.finger) << expected.name;
        // Finishing the overtake also swaps the text, as the player now has to let go instead of
        // hold.
        if (expected.step == &TutorialEvents::OnOvertakeFinished) {
            EXPECT_EQ(message->GetText(), "RELEASE TO RETURN TO SAFE LANE");
        }
    }
}

TEST_F(GameScreenTest, OverlaysFollowTheirEventsOnlyWhileShownAndStartHiddenOnEachShow) {
    EXPECT_FALSE(ImageShown());
    EXPECT_FALSE(FingerShown());
    EXPECT_FALSE(hint->ActiveSelf());

    GameEvents::OnTutorialActivityChanged.Raise(true);
    EXPECT_TRUE(hint->ActiveSelf());
    // Leaves the image on and the message changed, so that the new show below has something to
    // reset.
    TutorialEvents::OnOvertakeFinished.Raise();

    SetScreenShown(false);
    // These two events would switch the hint, the image and the finger off if the screen still
    // listened, so the overlays staying on proves that it does not.
    GameEvents::OnTutorialActivityChanged.Raise(false);
    TutorialEvents::OnTutorialFinished.Raise();
    EXPECT_TRUE(hint->ActiveSelf()) << "a hidden screen follows no event";
    EXPECT_TRUE(ImageShown());

    // Showing the screen resets the overlays without any event, and puts the first message back as
    // well.
    SetScreenShown(true);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_FALSE(ImageShown());
    EXPECT_EQ(message->GetText(), "HOLD TO OVERTAKE");
}

}  // namespace
