/*
 * Checks the upgrade model without any interface: how price tables and stored levels turn into a
 * level, a next price and a coefficient, and how a level-up is saved and announced. Some tests go
 * through the registry, which builds one upgrade per recognised table, while others initialise a
 * single upgrade directly with a table and the preferences. The fixture's preferences are the
 * shared state, so a level must be stored before the upgrade that should read it is initialised.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/flow/GameEvents.h"
#include "game/progression/PlayerCarUpgradeAcceleration.h"
#include "game/progression/PlayerCarUpgradeIncome.h"
#include "game/progression/PlayerCarUpgradeSpeed.h"
#include "game/progression/PlayerCarUpgradesController.h"
#include "support/GameSceneTest.h"
#include "support/UpgradesBuilder.h"

namespace {

using testing_support::AccelerationUpgradeTable;
using testing_support::IncomeUpgradeTable;
using testing_support::SpeedUpgradeTable;
using Row = testing_support::UpgradeRow;

// Each row is the price of reaching a level and the coefficient held at it, row 0 being level 1.
// An upgrade at level 1 thus has coefficient 1.0 from its own row but price 100 from the next one.
const std::vector<Row> kSpeedRows{{0.0, 1.0}, {100.0, 1.1}, {250.0, 1.25}};
const std::vector<Row> kAccelerationRows{{0.0, 1.0}, {80.0, 1.5}};
const std::vector<Row> kIncomeRows{{0.0, 2.0}};

std::shared_ptr<const PlayerUpgradeSettings> SpeedTable() { return SpeedUpgradeTable(kSpeedRows); }
std::shared_ptr<const PlayerUpgradeSettings> AccelerationTable() { return AccelerationUpgradeTable(kAccelerationRows); }
std::shared_ptr<const PlayerUpgradeSettings> IncomeTable() { return IncomeUpgradeTable(kIncomeRows); }

class UpgradeTest : public testing_support::GameSceneTest {
protected:

    // Levels are read during Initialize, so a test that wants a stored level must write it before
    // calling this.
    PlayerCarUpgradesController& Registry(testing_support::UpgradeTables tables) {
        PlayerCarUpgradesController& registry = testing_support::AddUpgradesRegistry(game.Scene(), std::move(tables));
        registry.Initialize();
        return registry;
    }

};

TEST_F(UpgradeTest, FreshInstallStartsEveryUpgradeAtLevelOneInTheOrderOfTheTables) {
    // The second table carries an unknown class name. It leaves no gap, so four tables give three
    // upgrades at indexes 0 to 2.
    PlayerCarUpgradesController& registry = Registry(
        {IncomeTable(), SpeedUpgradeTable(kSpeedRows, "PlayerCarTurbo"), SpeedTable(), AccelerationTable()});
    registry.Initialize();  // a second call changes nothing

    const auto& upgrades = registry.Upgrades();
    ASSERT_EQ(upgrades.size(), 3u);  // the table naming no upgrade class is skipped
    EXPECT_EQ(upgrades[0]->UpgradeType(), PlayerUpgradeType::Income);
    EXPECT_EQ(upgrades[1]->UpgradeType(), PlayerUpgradeType::Speed);
    EXPECT_EQ(upgrades[2]->UpgradeType(), PlayerUpgradeType::Acceleration);
    for (const auto& upgrade : upgrades) EXPECT_EQ(upgrade->Level(), 1);

    auto* speed = registry.FindUpgrade<PlayerCarUpgradeSpeed>(PlayerUpgradeType::Speed);
    auto* acceleration = registry.FindUpgrade<PlayerCarUpgradeAcceleration>(PlayerUpgradeType::Acceleration);
    auto* income = registry.FindUpgrade<PlayerCarUpgradeIncome>(PlayerUpgradeType::Income);
    // Stops the test here if a lookup returned null, as the lines below dereference all three.
    ASSERT_TRUE(speed && acceleration && income);
    EXPECT_DOUBLE_EQ(speed->Price(), 100.0);
    EXPECT_FLOAT_EQ(speed->SpeedCoeff(), 1.0f);
    EXPECT_DOUBLE_EQ(acceleration->Price(), 80.0);
    EXPECT_FLOAT_EQ(acceleration->AccelerationCoeff(), 1.0f);
    // A single row: level 1 is already the top.
    EXPECT_DOUBLE_EQ(income->Price(), -1.0);
    EXPECT_DOUBLE_EQ(income->IncomeCoeff(), 2.0);
}

// A missing type gives a null pointer, even when the registry holds other upgrades, so callers
// have to check.
TEST_F(UpgradeTest, RegistryWithoutATypeFindsNothingForIt) {
    PlayerCarUpgradesController& registry = Registry({SpeedTable()});
    EXPECT_EQ(registry.FindUpgrade<PlayerCarUpgradeIncome>(PlayerUpgradeType::Income), nullptr);
}

TEST_F(UpgradeTest, StoredLevelGivesLevelPriceAndCoefficient) {
    struct Case {
        const char* name;
        int storedLevel;  // 0: nothing stored
        int level;
        double price;
        float coeff;
    };
    // Stored 2 gives coefficient 1.1 from row 2 and price 250 from row 3. Levels outside the table
    // are pulled to its nearest end: 7 becomes 3 and -4 becomes 1.
    const Case cases[] = {
        {"absent", 0, 1, 100.0, 1.0f},          {"middle", 2, 2, 250.0, 1.1f},           {"top", 3, 3, -1.0, 1.25f},
        {"above the table", 7, 3, -1.0, 1.25f}, {"below the table", -4, 1, 100.0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preferences last for the whole loop, so the "absent" case has to stay first; the
        // later ones each overwrite the key.
        if (c.storedLevel != 0) game.Prefs().SetInt("Speed_upgrade", c.storedLevel);
        PlayerCarUpgradeSpeed upgrade;
        upgrade.Initialize(SpeedTable(), game.Prefs());
        EXPECT_EQ(upgrade.Level(), c.level);
        EXPECT_DOUBLE_EQ(upgrade.Price(), c.price);
        EXPECT_FLOAT_EQ(upgrade.SpeedCoeff(), c.coeff);
    }
}

// These strings are the saved format: a level stored under one key is not found under another, so
// renaming an upgrade type would lose players' progress.
TEST_F(UpgradeTest, LevelKeysAreNamedAfterTheType) {
    EXPECT_EQ(PlayerCarUpgrade::UpgradeLevelKey(PlayerUpgradeType::Speed), "Speed_upgrade");
    EXPECT_EQ(PlayerCarUpgrade::UpgradeLevelKey(PlayerUpgradeType::Acceleration), "Acceleration_upgrade");
    EXPECT_EQ(PlayerCarUpgrade::UpgradeLevelKey(PlayerUpgradeType::Income), "Income_upgrade");
}

// Notes the level at the moment of each call, which shows that it was already raised when the
// handlers ran.
class UpgradeListener {
public:
    void OnUpgraded(IPlayerUpgrade* upgrade) { heard.emplace_back("OnUpgraded", upgrade, upgrade->Level()); }
    void OnUpgradeDone(IPlayerUpgrade* upgrade) { heard.emplace_back("OnUpgradeDone", upgrade, upgrade->Level()); }

    std::vector<std::tuple<std::string, IPlayerUpgrade*, int>> heard;
};

TEST_F(UpgradeTest, LevelUpIsStoredAndAnnouncedToTheButtonBeforeAnalytics) {
    PlayerCarUpgradesController& registry = Registry({SpeedTable(), AccelerationTable()});
    // Index 1 follows from the order of the tables above.
    IPlayerUpgrade& acceleration = *registry.Upgrades()[1];
    UpgradeListener listener;
    acceleration.OnUpgraded.Subscribe<&UpgradeListener::OnUpgraded>(&listener);
    GameEvents::OnUpgradeDone.Subscribe<&UpgradeListener::OnUpgradeDone>(&listener);

    // Called directly, with no balance set: the upgrade itself neither checks nor takes payment.
    acceleration.Upgrade();
    // The event is static and the listener local, so the subscription must end before the test
    // does.
    GameEvents::OnUpgradeDone.Unsubscribe<&UpgradeListener::OnUpgradeDone>(&listener);
    acceleration.OnUpgraded.Unsubscribe<&UpgradeListener::OnUpgraded>(&listener);

    using Heard = std::tuple<std::string, IPlayerUpgrade*, int>;
    EXPECT_EQ(listener.heard,
              (std::vector<Heard>{{"OnUpgraded", &acceleration, 2}, {"OnUpgradeDone", &acceleration, 2}}));
    EXPECT_EQ(game.Prefs().GetInt("Acceleration_upgrade", 0), 2);
    // Only the key of the upgraded type is written.
    EXPECT_FALSE(game.Prefs().HasKey("Speed_upgrade"));
    // Acceleration has two rows, so level 2 is the top and nothing is left to buy.
    EXPECT_DOUBLE_EQ(acceleration.Price(), -1.0);
    EXPECT_FLOAT_EQ(dynamic_cast<PlayerCarUpgradeAcceleration&>(acceleration).AccelerationCoeff(), 1.5f);

    // The next run starts from the stored level.
    PlayerCarUpgradeAcceleration nextRun;
    // A new object over the same preferences stands in for a restart.
    nextRun.Initialize(AccelerationTable(), game.Prefs());
    EXPECT_EQ(nextRun.Level(), 2);
}

// The mismatched table is accepted without failing, and the coefficient is 1.0, a factor that
// changes nothing, where the income table would give 2.0.
TEST_F(UpgradeTest, UpgradeGivenAnotherKindOfTableKeepsANeutralCoefficient) {
    PlayerCarUpgradeIncome upgrade;
    upgrade.Initialize(SpeedTable(), game.Prefs());
    EXPECT_DOUBLE_EQ(upgrade.IncomeCoeff(), 1.0);
}

}  // namespace
