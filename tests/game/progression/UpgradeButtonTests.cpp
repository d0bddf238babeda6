/*
 * Exercises the upgrade shop end to end: a fake panel is built over a real registry and stored
 * preferences, pressed like a user would, and read back through its texts and animators. Each test
 * describes its world in a PanelSetup, lets UpgradePanel build it, then runs Show, Press and Look
 * in turn. Preferences hold the balance and levels, and static game events carry each change from
 * a purchase to the buttons and currency label. Because those events outlive a scene, each test
 * ends with TearDown, which also checks that no handler is left behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEvents.h"
#include "game/flow/PrefsKeys.h"
#include "game/progression/GUISoftCurrencyController.h"
#include "game/progression/GUIUpgradeButton.h"
#include "game/progression/GUIUpgradesController.h"
#include "game/progression/IPlayerUpgrade.h"
#include "game/progression/PlayerCarUpgradesController.h"
#include "support/CommittedPrefs.h"
#include "support/GameTestScene.h"
#include "support/StaticEvents.h"
#include "support/TriggerHistoryController.h"
#include "support/UpgradesBuilder.h"

namespace {
// The tag makes the Authoring specialisations below distinct types. Being in an unnamed namespace,
// it keeps them from clashing with specialisations for the same components in other test sources.
struct UpgradeButtonTestTag {};

/// Prices of reaching each level, row 0 being level 1.
using Prices = std::vector<double>;
}  // namespace

template <>
struct engine::Authoring<GUIUpgradeButton, UpgradeButtonTestTag> {
    // Writes the references straight into the component's fields. MakeButton calls this while the
    // panel is still inactive, so they are in place before the button is first shown.
    static void Apply(GUIUpgradeButton& button, engine::Animator& animator, PlayerUpgradeType type, engine::Text& price,
                      engine::Text& level, engine::Button& pressable) {
        button._animator = animator;
        button._upgradeType = type;
        button._price = price;
        button._level = level;
        button._button = pressable;
    }
};

template <>
struct engine::Authoring<GUIUpgradesController, UpgradeButtonTestTag> {
    // The order of the list is the order of PanelSetup::buttons, and the vector is taken by value
    // so that it can be moved into the field.
    static void Apply(GUIUpgradesController& controller, std::vector<engine::Ref<GUIUpgradeButton>> buttons) {
        controller._guiUpgrades = std::move(buttons);
    }
};

template <>
struct engine::Authoring<GUISoftCurrencyController, UpgradeButtonTestTag> {
    static void Apply(GUISoftCurrencyController& controller, engine::Text& label) { controller._moneyLabel = label; }
};

namespace {

template <class T>
using ButtonAuthor = engine::Authoring<T, UpgradeButtonTestTag>;
using testing_support::AccelerationUpgradeTable;
using testing_support::AddUpgradesRegistry;
using testing_support::IncomeUpgradeTable;
using testing_support::PricedRows;
using testing_support::SpeedUpgradeTable;
using testing_support::TriggerHistoryController;

/// In authored order; a button's animator shows up to three of them since it was last posed at "none".
const std::vector<std::string_view> kButtonTriggers{"Selected", "Normal", "Disabled"};

/// What one button shows.
struct Shown {
    std::string price;
    std::string level;
    /// The triggers set since the last look.
    std::string triggers;
    // Equality covers all three strings, so one comparison checks price, level and triggers
    // together. PrintTo is found by googletest and makes a failed comparison readable.
    friend bool operator==(const Shown&, const Shown&) = default;
    friend void PrintTo(const Shown& shown, std::ostream* out) {
        *out << "{" << shown.price << ", " << shown.level << ", " << shown.triggers << "}";
    }
};

/// How a test panel is made.
struct PanelSetup {
    // Whole currency units, written to the preferences before anything reads them.
    int balance = 0;
    // Two rows allow a single purchase: level 1 costs nothing, 100 buys level 2, and that is
    // already the top.
    Prices speed{0, 100};
    Prices acceleration{0, 80};
    Prices income{0, 50};
    /// The speed level stored before the registry starts; 0 for none.
    int storedSpeedLevel = 0;
    /// One button per type, in this order.
    std::vector<PlayerUpgradeType> buttons{PlayerUpgradeType::Speed, PlayerUpgradeType::Acceleration,
                                           PlayerUpgradeType::Income};
};

/// The main screen's upgrade panel: the buttons and the currency label, over a registry with the
/// given price tables.
class UpgradePanel {
public:
    struct Button {
        GUIUpgradeButton* upgrade;
        engine::Animator* animator;
        engine::Text* price;
        engine::Text* level;
        engine::Button* pressable;
    };

    // The order matters. The balance and any stored level go into the preferences first, because
    // the registry reads levels when it is initialised, and the registry must exist before the
    // panel whose buttons look their upgrades up in it.
    explicit UpgradePanel(const PanelSetup& setup) {
        engine::Scene& scene = game.Scene();
        game.Prefs().SetInt(PrefsKeys::SOFT_CURRENCY, setup.balance);
        if (setup.storedSpeedLevel != 0) game.Prefs().SetInt("Speed_upgrade", setup.storedSpeedLevel);
        AddUpgradesRegistry(scene, {SpeedUpgradeTable(PricedRows(setup.speed)),
                                    AccelerationUpgradeTable(PricedRows(setup.acceleration)),
                                    IncomeUpgradeTable(PricedRows(setup.income))})
            .Initialize();

        // Built switched off and then shown, as the screen manager shows the main screen.
        panel = &scene.CreateObject("Upgrades panel");
        // Components added under an inactive panel wait for Show, which leaves time to fill in
        // their references below.
        panel->SetActive(false);
        auto& controller = panel->AddComponent<GUIUpgradesController>();
        std::vector<engine::Ref<GUIUpgradeButton>> upgrades;
        for (PlayerUpgradeType type : setup.buttons) {
            buttons.push_back(MakeButton(type));
            // The reference is made from the component pointer, not from the entry in `buttons`,
            // so it stays good when that vector grows and moves its entries.
            upgrades.emplace_back(buttons.back().upgrade);
        }
        ButtonAuthor<GUIUpgradesController>::Apply(controller, std::move(upgrades));
        moneyLabel = &Child(*panel, "Money").AddComponent<engine::Text>();
        ButtonAuthor<GUISoftCurrencyController>::Apply(panel->AddComponent<GUISoftCurrencyController>(), *moneyLabel);
    }

    // The step after activation lets the animators take the triggers set while the panel came up;
    // Look would otherwise miss them.
    void Show() {
        panel->SetActive(true);
        game.Step();
    }

    // The scene has to go first, since its components hold event subscriptions while they live.
    // Any helper a test subscribed itself must be unsubscribed before this call, or the handler
    // check fails.
    void TearDown() {
        game.TearDown();
        testing_support::ExpectNoStaticEventHandlers();
    }

    // Relies on Speed being the first entry of PanelSetup::buttons, which holds for the default
    // and for the one test that overrides the list.
    Button& Speed() { return buttons[0]; }

    /// Presses the button as a pointer would, then lets its animator take the triggers.
    void Press(Button& button) {
        button.pressable->OnPointerClick({});
        game.Step();
    }

    /// What `button` shows now, with the triggers it was given since the last look.
    Shown Look(const Button& button) {
        // The state name must be read before the next line resets it. It lists the triggers since
        // the last reset, such as "Selected Disabled", or "none" if there were none.
        Shown shown{button.price->GetText(), button.level->GetText(), button.animator->CurrentStateName()};
        // Looking is therefore not passive: a second Look right after the first reports "none" as
        // its triggers.
        button.animator->Play("none");
        return shown;
    }

    int Balance() { return game.Prefs().GetInt(PrefsKeys::SOFT_CURRENCY, 0); }
    int Level(PlayerUpgradeType type) {
        // Reads the live registry rather than the preferences. The 0 returned for a missing type
        // cannot be mistaken for a real level, as levels start at 1.
        for (const auto& upgrade : PlayerCarUpgradesController::Instance().Upgrades()) {
            if (upgrade->UpgradeType() == type) return upgrade->Level();
        }
        return 0;
    }

    // Declared first, so it is built before the members that point into its scene and destroyed
    // after them. Those raw pointers must not be used once TearDown has run.
    testing_support::GameTestScene game;
    engine::GameObject* panel = nullptr;
    std::vector<Button> buttons;
    engine::Text* moneyLabel = nullptr;

private:
    engine::GameObject& Child(engine::GameObject& parent, std::string name) {
        return game.Scene().CreateObject(std::move(name), &parent.GetTransform());
    }

    Button MakeButton(PlayerUpgradeType type) {
        // The type name becomes part of the object name, which the missing-type test looks for in
        // the logged error as "None button".
        engine::GameObject& object = Child(*panel, std::string(PlayerUpgradeTypeName(type)) + " button");
        Button button{};
        button.animator = &object.AddComponent<engine::Animator>(TriggerHistoryController(kButtonTriggers, 3));
        button.pressable = &object.AddComponent<engine::Button>();
        button.price = &Child(object, "Price").AddComponent<engine::Text>();
        button.level = &Child(object, "Level").AddComponent<engine::Text>();
        button.upgrade = &object.AddComponent<GUIUpgradeButton>();
        ButtonAuthor<GUIUpgradeButton>::Apply(*button.upgrade, *button.animator, type, *button.price, *button.level,
                                        *button.pressable);
        return button;
    }
};

// Each case shows the Speed button, presses it once and checks display, balance and level on both
// sides of the press. Refused presses are covered too: they leave the balance and level alone and
// set no trigger.
TEST(UpgradeButton, ShowsAndSellsTheNextLevelAgainstTheBalance) {
    struct Case {
        const char* name;
        Prices speedPrices;
        int storedLevel;  // 0: none stored
        int balance;
        Shown before;
        int balanceAfterPress;
        int levelAfterPress;
        Shown afterPress;
    };
    const Shown untouched100{"100", "LVL 1", "none"};
    const Shown top{"MAX", "LVL MAX", "Disabled"};
    // Prices count in whole units with the fraction dropped: 150.7 is shown as 150 and a balance
    // of 150 pays for it, leaving 0. A price that comes to 0 that way, whether 0 or 0.5, looks
    // affordable at balance 0 yet the press sells nothing, so the level stays 1. In the top-level
    // case, a balance of 1000 buys nothing either, because no row is left.
    const Case cases[] = {
        {"balance equal to the price", {0, 100}, 0, 100, {"100", "LVL 1", "Normal"}, 0, 2,
         {"MAX", "LVL MAX", "Selected Disabled"}},
        {"balance one below the price", {0, 100}, 0, 99, {"100", "LVL 1", "Disabled"}, 99, 1, untouched100},
        {"top level", {0, 100}, 2, 1000, top, 1000, 2, {"MAX", "LVL MAX", "none"}},
        {"still affordable after buying", {0, 50, 60}, 0, 200, {"50", "LVL 1", "Normal"}, 150, 2,
         {"60", "LVL 2", "Selected Normal"}},
        // The level-up refresh still sees the old balance; the balance refresh has the last word.
        {"the new balance no longer covers the next level", {0, 100, 150}, 0, 200, {"100", "LVL 1", "Normal"}, 100,
         2, {"150", "LVL 2", "Selected Disabled"}},
        {"fractional price", {0, 150.7}, 0, 150, {"150", "LVL 1", "Normal"}, 0, 2,
         {"MAX", "LVL MAX", "Selected Disabled"}},
        {"zero price", {0, 0, 100}, 0, 0, {"0", "LVL 1", "Normal"}, 0, 1, {"0", "LVL 1", "none"}},
        {"price below one", {0, 0.5, 100}, 0, 0, {"0", "LVL 1", "Normal"}, 0, 1, {"0", "LVL 1", "none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own scene and preferences, so no level or balance carries over from
        // the one before.
        UpgradePanel panel({.balance = c.balance, .speed = c.speedPrices, .storedSpeedLevel = c.storedLevel});
        panel.Show();
        // This look also resets the animator, so the one after the press reports only the triggers
        // the press caused.
        EXPECT_EQ(panel.Look(panel.Speed()), c.before);

        panel.Press(panel.Speed());
        EXPECT_EQ(panel.Balance(), c.balanceAfterPress);
        EXPECT_EQ(panel.Level(PlayerUpgradeType::Speed), c.levelAfterPress);
        EXPECT_EQ(panel.Look(panel.Speed()), c.afterPress);
        panel.TearDown();
    }
}

// Collects two different events into one list, which is what makes their relative order checkable.
class PurchaseOrder {
public:
    PurchaseOrder() {
        GameEvents::OnUpgradeDone.Subscribe<&PurchaseOrder::UpgradeDone>(this);
        GameEvents::OnSoftCurrencyChanged.Subscribe<&PurchaseOrder::SoftCurrencyChanged>(this);
    }
    // Both events are static and would keep calling a dead object, and TearDown would find the
    // leftover handlers.
    ~PurchaseOrder() {
        GameEvents::OnUpgradeDone.Unsubscribe<&PurchaseOrder::UpgradeDone>(this);
        GameEvents::OnSoftCurrencyChanged.Unsubscribe<&PurchaseOrder::SoftCurrencyChanged>(this);
    }
    std::vector<std::string> seen;

private:
    void UpgradeDone(IPlayerUpgrade* upgrade) {
        seen.push_back("upgraded " + std::string(PlayerUpgradeTypeName(upgrade->UpgradeType())));
    }
    void SoftCurrencyChanged(int balance) { seen.push_back("balance " + std::to_string(balance)); }
};

// Speed costs 100 of the 150, leaving 50. That is short of Speed's next price of 200 and of
// Acceleration's 80, but exactly meets Income's 50, so one purchase leaves buttons in both states.
TEST(UpgradePanel, APurchaseRefreshesEveryButtonAndTheCurrencyLabel) {
    UpgradePanel panel({.balance = 150, .speed = {0, 100, 200}, .income = {0, 50, 70}});
    panel.Show();
    EXPECT_EQ(panel.moneyLabel->GetText(), "150");
    // Besides checking that 150 covers all three prices, this clears every animator ahead of the
    // purchase.
    for (const auto& button : panel.buttons) EXPECT_EQ(panel.Look(button).triggers, "Normal");

    {
        // The inner scope ends the recording before the later purchase and before TearDown checks
        // for handlers.
        PurchaseOrder order;
        panel.Press(panel.Speed());
        EXPECT_THAT(order.seen, ::testing::ElementsAre("upgraded Speed", "balance 50"));
    }
    EXPECT_EQ(panel.moneyLabel->GetText(), "50");
    EXPECT_EQ(panel.Look(panel.buttons[0]), (Shown{"200", "LVL 2", "Selected Disabled"}));
    EXPECT_EQ(panel.Look(panel.buttons[1]), (Shown{"80", "LVL 1", "Disabled"}));
    // "Normal" here proves the unpressed button was refreshed again; without a refresh it would
    // read "none".
    EXPECT_EQ(panel.Look(panel.buttons[2]), (Shown{"50", "LVL 1", "Normal"}));

    // Shown again later (after a level), the panel sells from where it stopped, once per press.
    panel.panel->SetActive(false);
    panel.Show();
    panel.Press(panel.buttons[2]);
    // Income's price of 50 uses up exactly what the Speed purchase left.
    EXPECT_EQ(panel.Balance(), 0);
    EXPECT_EQ(panel.Level(PlayerUpgradeType::Income), 2);
    EXPECT_EQ(panel.moneyLabel->GetText(), "0");
    panel.TearDown();
}

/// What another process would find in the store at each write of a purchase.
struct CommittedAtEachWrite {
    // Key and value are ignored, since the point is what the file holds at that moment, not what
    // is being written in memory.
    void OnWritten(const std::string& /*key*/, const engine::PrefValue& /*value*/) {
        // The result is empty while the key is not in the file, which is recorded as "none".
        const auto level = testing_support::CommittedInt(storeFile, "Speed_upgrade");
        const auto balance = testing_support::CommittedInt(storeFile, PrefsKeys::SOFT_CURRENCY);
        seen.push_back("level " + (level ? std::to_string(*level) : "none") + ", balance " +
                       (balance ? std::to_string(*balance) : "none"));
    }
    std::filesystem::path storeFile;
    std::vector<std::string> seen;
};

TEST(UpgradePanel, APurchaseIsCommittedWithItsPriceOrNotAtAll) {
    UpgradePanel panel({.balance = 150, .speed = {0, 100, 200}});
    panel.Show();
    CommittedAtEachWrite committed{panel.game.StoreFile(), {}};
    // Subscribed only after the panel is shown, so writes made during setup are not counted.
    panel.game.Prefs().OnWritten.Subscribe<&CommittedAtEachWrite::OnWritten>(&committed);
    panel.Press(panel.Speed());
    panel.game.Prefs().OnWritten.Unsubscribe<&CommittedAtEachWrite::OnWritten>(&committed);

    // Neither the level nor the balance is on disk before the other: a kill keeps both or neither.
    EXPECT_THAT(committed.seen, ::testing::Each(std::string("level none, balance 150")));
    // Each also matches an empty list, so the count is needed to prove that writes were seen: one
    // for the level, one for the balance.
    EXPECT_EQ(committed.seen.size(), 2u);
    EXPECT_EQ(testing_support::CommittedInt(panel.game.StoreFile(), "Speed_upgrade"), 2);
    EXPECT_EQ(testing_support::CommittedInt(panel.game.StoreFile(), PrefsKeys::SOFT_CURRENCY), 50);
    panel.TearDown();
}

// The raised 5 differs from the stored 70, so a label that reread the preferences instead of using
// the event's value would fail.
TEST(UpgradePanel, CurrencyLabelShowsTheStoredBalanceThenWhatIsAnnounced) {
    UpgradePanel panel({.balance = 70});
    panel.Show();
    EXPECT_EQ(panel.moneyLabel->GetText(), "70");
    GameEvents::OnSoftCurrencyChanged.Raise(5);
    EXPECT_EQ(panel.moneyLabel->GetText(), "5");
    panel.TearDown();
}

TEST(UpgradePanel, ButtonForATypeTheRegistryLacksStaysBlankAndIsReported) {
    std::vector<std::string> errors;
    // Installed before the panel is built, so errors logged during construction are caught as well
    // as those on showing it.
    engine::Log::SetSink([&errors](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
    UpgradePanel panel({.buttons = {PlayerUpgradeType::Speed, PlayerUpgradeType::None}});
    panel.Show();
    // The sink refers to the local `errors`, so it must be removed before that vector goes out of
    // scope.
    engine::Log::SetSink({});
    // ElementsAre demands exactly one error, so the Speed button, which has its table, must not
    // report anything.
    EXPECT_THAT(errors, ::testing::ElementsAre(::testing::HasSubstr("\"None button\" sells None")));
    panel.TearDown();
}

}  // namespace
