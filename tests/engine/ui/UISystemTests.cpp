/*
 * Builds small scenes of canvases, images, buttons and labels, feeds them pointer input and checks
 * which object answers. Listeners append one line per notification to a log in the fixture, and
 * the tests compare that log as a whole, so a missing, extra or reordered notification fails.
 * Pointer events are queued first and reach their handlers in DeliverInput, so a test must deliver
 * before it reads the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// The casts drop fractions, so (130.9,90.2) would print as (130,90); the expected strings rely on
// whole-number coordinates.
std::string Point(const Vector2& p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
}

// Stands in for a game screen: it takes every kind of pointer notification.
class PointerRecorder final : public Component,
                              public IPointerDownHandler,
                              public IPointerUpHandler,
                              public IDragHandler {
public:
    explicit PointerRecorder(Log& log) : _log(log) {}

    void OnPointerDown(const PointerEventData& e) override { Record("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Record("up", e); }
    void OnDrag(const PointerEventData& e) override {
        // Record must run first: the next line extends the entry it has just pushed, and back() on
        // an empty log would be undefined.
        Record("drag", e);
        _log.back() += " by " + Point(e.delta) + " from " + Point(e.pressPosition);
    }

private:
    void Record(const char* what, const PointerEventData& e) {
        _log.push_back(Name() + " " + what + " #" + std::to_string(e.pointerId) + " " + Point(e.position));
    }

    Log& _log;
};

// Bound to a button's OnClick the way authored screens bind their handlers.
class ClickListener final : public Component {
public:
    explicit ClickListener(Log& log) : _log(log) {}
    // Public because the fixture names this method as a template argument when it subscribes it.
    void OnClicked() { _log.push_back(Name() + " click"); }

private:
    Log& _log;
};

// The reference screen size is the default, so pixels equal canvas units unless a test says otherwise.
class UISystemTest : public ::testing::Test {
protected:
    GameObject& CreateCanvas(const std::string& name = "Canvas") {
        GameObject& object = scene.CreateObject(name);
        object.AddComponent<Canvas>();
        return object;
    }

    // An image over `area`, in canvas units from the parent's bottom-left corner.
    GameObject& CreateImage(const std::string& name, GameObject& parent, const Rect& area) {
        GameObject& object = scene.CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<UIRect>();
        // With the upper anchor at the parent's bottom-left corner too, the offsets are plain
        // corners: {{100,100},{600,600}} is 500 by 500 whatever the parent's size.
        rect.SetAnchorMax({0, 0});
        rect.SetOffsetMin(area.min);
        rect.SetOffsetMax(area.max);
        object.AddComponent<Image>();
        return object;
    }

    Button& CreateButton(const std::string& name, GameObject& parent, const Rect& area) {
        GameObject& object = CreateImage(name, parent, area);
        auto& button = object.AddComponent<Button>();
        // The listener sits on the button's own object, so the name it logs is the button's.
        button.OnClick.Subscribe<&ClickListener::OnClicked>(&object.AddComponent<ClickListener>(log));
        return button;
    }

    std::string HitName(const Vector2& point) {
        Graphic* hit = ui.Raycast(point);
        return hit ? hit->Name() : "nothing";
    }

    // Press and release go out in one delivery with no move between them, even when the two points
    // differ.
    void Tap(int pointerId, const Vector2& down, const Vector2& up) {
        ui.QueuePointerDown(pointerId, down);
        ui.QueuePointerUp(pointerId, up);
        ui.DeliverInput();
    }

    // Empties the log as it returns it, so the next expectation covers just what happened since.
    Log TakeLog() { return std::exchange(log, {}); }

    Scene scene;
    // Must stay below `scene`, because members are initialized in declaration order.
    UISystem& ui = scene.GetUI();
    Log log;
};

TEST_F(UISystemTest, HitTestFindsTheTopmostRaycastTargetThatIsSwitchedOn) {
    GameObject& canvas = CreateCanvas();
    CreateImage("Back", canvas, {{0, 0}, {1080, 1920}});
    GameObject& card = CreateImage("Card", canvas, {{100, 100}, {600, 600}});
    // Offsets count from the card's corner at 100, so the badge spans 500 to 700 on both axes.
    // (550,550) lies on card and badge, and the child wins; (650,650) is off the card and still
    // hits. (699,699) hits but (700,700) does not, as the upper edges are exclusive.
    CreateImage("Badge", card, {{400, 400}, {600, 600}});  // pokes out of the card's top-right corner
    // Glass, Hidden and Off come after Card, so any of them would win its points if it still took
    // input: (150,150) probes Hidden, (400,200) probes Off, and Glass covers the whole canvas.
    CreateImage("Glass", canvas, {{0, 0}, {1080, 1920}}).GetComponent<Image>()->SetRaycastTarget(false);
    CreateImage("Hidden", canvas, {{100, 100}, {300, 300}}).SetActive(false);
    CreateImage("Off", canvas, {{300, 100}, {500, 300}}).GetComponent<Image>()->SetEnabled(false);
    GameObject& overlay = CreateCanvas("Overlay");  // a later canvas draws over the first
    CreateImage("Toast", overlay, {{0, 1800}, {1080, 1920}});

    const struct {
        Vector2 point;
        const char* expected;
    } cases[] = {
        {{50, 50}, "Back"},     {{150, 150}, "Card"},    {{400, 200}, "Card"},   {{550, 550}, "Badge"},
        {{650, 650}, "Badge"},  {{699, 699}, "Badge"},   {{700, 700}, "Back"},   {{540, 1850}, "Toast"},
        {{-1, 50}, "nothing"},  {{1080, 50}, "nothing"},
    };
    for (const auto& c : cases) EXPECT_EQ(HitName(c.point), c.expected) << "at " << Point(c.point);

    // The 1080 by 1920 canvas fits the height at scale 1 and leaves 1080 spare pixels, 540 on each
    // side. Screen x 590 is therefore canvas x 50, while screen x 50 falls in the left bar.
    canvas.GetComponent<Canvas>()->SetScreenSize({2160, 1920});
    EXPECT_EQ(HitName({50, 50}), "nothing") << "the bars beside a fitted canvas take no input";
    EXPECT_EQ(HitName({590, 50}), "Back");
}

TEST_F(UISystemTest, ButtonClicksOnlyWhenReleasedOverItselfWhileInteractable) {
    GameObject& canvas = CreateCanvas();
    Button& start = CreateButton("Start", canvas, {{100, 100}, {500, 300}});
    GameObject& label = scene.CreateObject("Label", &start.GetTransform());  // fills the button
    label.AddComponent<Text>();
    Button& other = CreateButton("Other", canvas, {{600, 100}, {900, 300}});

    // Both points lie within Start's 100 to 500 by 100 to 300, so the release need not be where
    // the press was.
    Tap(1, {200, 200}, {450, 250});
    EXPECT_EQ(TakeLog(), Log{"Start click"}) << "the label passes the press on to its button";
    Tap(1, {200, 200}, {200, 900});
    EXPECT_EQ(TakeLog(), Log{}) << "released off the button";
    // The empty log covers both buttons: Start loses its click, and Other gets none for a release
    // without a press.
    Tap(1, {200, 200}, {700, 200});
    EXPECT_EQ(TakeLog(), Log{}) << "released over another button";
    other.SetInteractable(false);
    Tap(1, {700, 200}, {700, 200});
    EXPECT_EQ(TakeLog(), Log{}) << "not interactable";
    start.GetGameObject().SetActive(false);
    Tap(1, {200, 200}, {200, 200});
    EXPECT_EQ(TakeLog(), Log{}) << "inactive";
}

TEST_F(UISystemTest, DragsGoToTheHandlerPressedOnceForEveryMoveUntilRelease) {
    GameObject& canvas = CreateCanvas();
    GameObject& screen = CreateImage("Screen", canvas, {{0, 0}, {1080, 1000}});
    screen.AddComponent<PointerRecorder>(log);

    ui.QueuePointerMove(1, {50, 50});  // not pressed: nothing
    ui.QueuePointerDown(1, {100, 100});
    // A move to the position the pointer already has gives no drag, so the first one logged is by
    // (130-100, 90-100) = (30,-10).
    ui.QueuePointerMove(1, {100, 100});
    ui.QueuePointerMove(1, {130, 90});
    ui.DeliverInput();
    // The pointer's state outlives a delivery: the step is measured from (130,90) in the previous
    // batch, giving (0,1410).
    ui.QueuePointerMove(1, {130, 1500});  // off the screen's area, still its drag
    ui.QueuePointerUp(1, {130, 1500});
    ui.QueuePointerMove(1, {0, 0});
    ui.DeliverInput();
    EXPECT_EQ(TakeLog(), (Log{"Screen down #1 (100,100)", "Screen drag #1 (130,90) by (30,-10) from (100,100)",
                              "Screen drag #1 (130,1500) by (0,1410) from (100,100)", "Screen up #1 (130,1500)"}));

    screen.GetComponent<PointerRecorder>()->SetEnabled(false);
    Tap(1, {100, 100}, {100, 100});
    EXPECT_EQ(TakeLog(), Log{}) << "a disabled handler takes no input";
}

TEST_F(UISystemTest, PointersAreTrackedEachOnTheirOwn) {
    GameObject& canvas = CreateCanvas();
    CreateImage("Screen", canvas, {{0, 0}, {1080, 1000}}).AddComponent<PointerRecorder>(log);
    CreateButton("Claim", canvas, {{0, 1500}, {1080, 1700}});

    ui.QueuePointerDown(1, {100, 100});
    ui.QueuePointerDown(2, {500, 500});
    ui.QueuePointerDown(3, {500, 1600});
    ui.QueuePointerMove(2, {520, 500});
    ui.QueuePointerUp(1, {100, 100});
    // Measured from pointer 2's own last position (520,500), so by (10,5); pointer 1's release in
    // between changes nothing, and the press position stays (500,500).
    ui.QueuePointerMove(2, {530, 505});
    ui.QueuePointerUp(3, {500, 200});  // released over the screen: no click, and the screen never saw it
    ui.QueuePointerUp(2, {530, 505});
    ui.DeliverInput();
    EXPECT_EQ(TakeLog(), (Log{"Screen down #1 (100,100)", "Screen down #2 (500,500)",
                              "Screen drag #2 (520,500) by (20,0) from (500,500)", "Screen up #1 (100,100)",
                              "Screen drag #2 (530,505) by (10,5) from (500,500)", "Screen up #2 (530,505)"}));

    ui.QueuePointerDown(4, {100, 100});
    // A second press with the same id first ends the old one with an up at the new position, so
    // the handler still sees downs and ups in pairs.
    ui.QueuePointerDown(4, {200, 200});  // the platform lost the release
    ui.DeliverInput();
    EXPECT_EQ(TakeLog(), (Log{"Screen down #4 (100,100)", "Screen up #4 (200,200)", "Screen down #4 (200,200)"}));
}

TEST_F(UISystemTest, ScriptFindsTheActiveButtonByNameAndClicksItThroughTheHitTest) {
    GameObject& canvas = CreateCanvas();
    GameObject& mainScreen = CreateImage("Main", canvas, {{0, 0}, {1080, 1920}});
    CreateButton("Restart", mainScreen, {{0, 0}, {200, 200}});
    GameObject& resultScreen = CreateImage("Result", canvas, {{0, 0}, {1080, 1920}});
    Button& restart = CreateButton("Restart", resultScreen, {{800, 1700}, {1000, 1900}});
    resultScreen.SetActive(false);
    EXPECT_EQ(ui.FindActiveButton("Claim"), nullptr);

    // Both screens hold a button called Restart, so hiding a screen has to take the button inside
    // it out of the search.
    mainScreen.SetActive(false);
    resultScreen.SetActive(true);
    ASSERT_EQ(ui.FindActiveButton("Restart"), &restart);
    // The middle of 800 to 1000 by 1700 to 1900, which is (900,1800).
    const Vector2 centre = UISystem::ScreenCentre(*restart.GetGameObject().GetComponent<UIRect>());
    EXPECT_EQ(centre, Vector2(900, 1800));
    Tap(7, centre, centre);
    EXPECT_EQ(TakeLog(), Log{"Restart click"});
}

TEST_F(UISystemTest, LabelChangesAreAnnouncedWithTheLabelsPath) {
    struct TextObserver {
        // A local struct cannot reach the fixture's members, so it carries a pointer to the log.
        Log* log;
        void OnTextChanged(Text& label) { log->push_back(UISystem::ObjectPath(label.GetGameObject()) + " = " + label.GetText()); }
    } observer{&log};
    ui.OnTextChanged.Subscribe<&TextObserver::OnTextChanged>(&observer);

    GameObject& canvas = CreateCanvas();
    GameObject& main = scene.CreateObject("Main", &canvas.GetTransform());
    GameObject& labelObject = scene.CreateObject("LevelLabel", &main.GetTransform());
    Text& label = labelObject.AddComponent<Text>();
    main.SetActive(false);
    label.SetText("LEVEL 1");
    label.SetText("LEVEL 1");
    label.SetText("LEVEL 2");
    EXPECT_EQ(TakeLog(), (Log{"Canvas/Main/LevelLabel = LEVEL 1", "Canvas/Main/LevelLabel = LEVEL 2"}))
        << "every change, also on a hidden screen; the same text again is no change";
    // The observer lives on this test's stack and the UI system outlives it, so the binding must
    // go before the function returns.
    ui.OnTextChanged.Unsubscribe<&TextObserver::OnTextChanged>(&observer);
}

}  // namespace
