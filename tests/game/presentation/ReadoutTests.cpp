// The wind effect's fade with the speed, the combo announcer and the speed readout.

#include <string>
#include <vector>

#include "PresentationWorld.h"
#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEvents.h"
#include "game/presentation/GUIAnnouncerController.h"
#include "game/presentation/PlayerCarFXController.h"
#include "game/presentation/Speed.h"

namespace {

struct ReadoutContent {};

}  // namespace

template <>
struct engine::Authoring<PlayerCarFXController, ReadoutContent> {
    static void Apply(PlayerCarFXController& fx, engine::ParticleSystem& wind, float minSpeed, float maxSpeed) {
        fx._windFx = wind;
        fx._minSpeed = minSpeed;
        fx._maxSpeed = maxSpeed;
    }
};

template <>
struct engine::Authoring<GUIAnnouncerController, ReadoutContent> {
    static void Apply(GUIAnnouncerController& announcer, engine::Animator& animator, engine::Text& label) {
        announcer._animator = animator;
        announcer._comboLabel = label;
    }
};

template <>
struct engine::Authoring<Speed, ReadoutContent> {
    static void Apply(Speed& readout, engine::Text& label) { readout._speedText = label; }
};

namespace {

using Readouts = PresentationWorld;

constexpr const char* kAuthoredText = "authored";

// The label starts with a text that differs from everything the components are expected to write,
// so a test can tell an untouched label from a written one.
engine::Text& AddLabel(engine::Scene& scene, engine::GameObject& parent) {
    engine::Text& label = scene.CreateObject("Label", &parent.GetTransform()).AddComponent<engine::Text>();
    label.SetText(kAuthoredText);
    return label;
}

TEST_F(Readouts, WindFadesInBetweenItsTwoSpeedsKeepingItsColour) {
    // The authored alpha of 0.8 shows that the fade replaces the alpha and does not multiply it:
    // speed 20 gives (20 − 10) / (30 − 10) = 0.5, not 0.4.
    constexpr engine::Color kWindColour{0.2f, 0.4f, 0.6f, 0.8f};
    engine::ParticleSystem* wind = nullptr;
    Scene().Construct([&](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& effect = scene.CreateObject("Wind", &car->GetTransform());
        wind = &effect.AddComponent<engine::ParticleSystem>(engine::ParticleSystemSettings{.startColor = kWindColour});
        engine::Authoring<PlayerCarFXController, ReadoutContent>::Apply(effect.AddComponent<PlayerCarFXController>(),
                                                                        *wind, 10.0f, 30.0f);
        return effect;
    });
    movement->SetSpeed(20.0f);
    Step();
    EXPECT_FLOAT_EQ(wind->StartColor().a, 0.5f) << "the first frame applies the current speed";

    struct Case {
        float speed;
        float alpha;
    };
    for (const Case& c : {Case{5.0f, 0.0f}, Case{10.0f, 0.0f}, Case{25.0f, 0.75f}, Case{30.0f, 1.0f}, Case{40.0f, 1.0f}}) {
        // No frame is stepped here: the change of speed itself has to update the colour. Speed 25
        // gives 15 / 20 = 0.75, and outside 10..30 the alpha stays at 0 or 1.
        movement->SetSpeed(c.speed);
        EXPECT_EQ(wind->StartColor(), (engine::Color{0.2f, 0.4f, 0.6f, c.alpha})) << "speed " << c.speed;
    }
}

// Builds a game screen with an announcer on demand, so a test can show it several times. The
// animator's state name spells the triggers fired so far, such as "Reset Spawn", which lets one
// comparison check both which triggers fired and their order.
class Announcer : public PresentationWorld {
protected:
    void ShowAnnouncer() {
        screen = &Scene().Construct([this](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& built = scene.CreateObject("GameScreen");
            engine::GameObject& banner = scene.CreateObject("Banner", &built.GetTransform());
            animator = &banner.AddComponent<engine::Animator>(TriggerHistoryController(
                {GUIAnnouncerController::kTriggers.begin(), GUIAnnouncerController::kTriggers.end()}, 5));
            label = &AddLabel(scene, banner);
            engine::Authoring<GUIAnnouncerController, ReadoutContent>::Apply(built.AddComponent<GUIAnnouncerController>(),
                                                                             *animator, *label);
            return built;
        });
    }
    /// One combo change, and a frame for the animator to take its trigger.
    void ChangeCombo(int count) {
        // The event is raised directly, so the counts are whatever the test says and the counter's
        // own rules play no part.
        combo->OnCurrentComboChanged.Raise(count);
        Step();
    }

    engine::GameObject* screen = nullptr;
    engine::Animator* animator = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(Announcer, SpawnsBouncesAndFadesWithTheCombo) {
    struct Change {
        int combo;
        const char* label;
    };
    struct Case {
        const char* name;
        std::vector<Change> changes;
        const char* triggers;
    };
    // The trigger depends on whether a combo is on show, not on its count: the first change spawns
    // even at 2, later ones bounce, and 0 fades only what is shown. A fade leaves the label alone,
    // so the last count stays readable while it goes. Another 0 after a fade adds nothing.
    const Case cases[] = {
        {"a combo of three, then a crash",
         {{1, "OVERTAKE X1"}, {2, "OVERTAKE X2"}, {3, "OVERTAKE X3"}, {0, "OVERTAKE X3"}},
         "Reset Spawn Bounce Bounce Fade"},
        {"a crash with nothing shown", {{0, kAuthoredText}}, "Reset"},
        {"a new combo after a fade", {{2, "OVERTAKE X2"}, {0, "OVERTAKE X2"}, {0, "OVERTAKE X2"}, {1, "OVERTAKE X1"}},
         "Reset Spawn Fade Spawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowAnnouncer();
        // Lets the animator take the Reset that comes with every showing, before the first combo
        // change fires a trigger of its own.
        Step();
        for (const Change& change : c.changes) {
            ChangeCombo(change.combo);
            EXPECT_EQ(label->GetText(), change.label) << "after combo " << change.combo;
        }
        EXPECT_EQ(animator->CurrentStateName(), c.triggers);
        // ShowAnnouncer overwrites the screen pointer without removing the old screen, so each
        // case has to destroy its own.
        Scene().Destroy(screen);
        Step();
    }
}

// Shown again, the announcer fires Reset and forgets the combo it had on show, which is why 3
// spawns instead of bouncing. The 2 raised while it is switched off changes neither the label nor
// the history.
TEST_F(Announcer, IgnoresTheComboWhileSwitchedOffAndStartsOverWhenShownAgain) {
    ShowAnnouncer();
    Step();
    ChangeCombo(1);

    screen->SetActive(false);
    ChangeCombo(2);
    EXPECT_EQ(label->GetText(), "OVERTAKE X1");

    screen->SetActive(true);
    Step();
    ChangeCombo(3);
    EXPECT_EQ(label->GetText(), "OVERTAKE X3");
    EXPECT_EQ(animator->CurrentStateName(), "Reset Spawn Reset Spawn");
}

TEST_F(Readouts, SpeedReadoutShowsTheWholePartOfTheSpeedTimes224OnceALevelHasStarted) {
    engine::Text* label = nullptr;
    Scene().Construct([&](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& screen = scene.CreateObject("GameScreen");
        label = &AddLabel(scene, screen);
        engine::Authoring<Speed, ReadoutContent>::Apply(screen.AddComponent<Speed>(), *label);
        return screen;
    });
    // The readout would show 60 at this speed if it did not wait for a level start.
    movement->SetSpeed(26.9f);
    Step();
    EXPECT_EQ(label->GetText(), kAuthoredText) << "before the first level start";

    GameEvents::OnLevelStarted.Raise(level);
    struct Case {
        float speed;
        const char* shown;
    };
    // The factor is 2.24 and the product is cut, not rounded: 26.9 gives 60.256, shown as 60, and
    // 44.6 gives 99.904, shown as 99 where rounding would give 100.
    for (const Case& c : {Case{26.9f, "60"}, Case{0.0f, "0"}, Case{10.0f, "22"}, Case{44.6f, "99"}}) {
        movement->SetSpeed(c.speed);
        Step();
        EXPECT_EQ(label->GetText(), c.shown) << "speed " << c.speed;
    }
}

}  // namespace
