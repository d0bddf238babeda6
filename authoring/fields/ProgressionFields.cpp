/*
 * Turns content nodes into upgrade tables and copies ready values into the fields of the
 * progression classes. ReadUpgradeSettings picks a settings class from "upgradeType" and passes
 * the node to ReadTable, which takes the row list, the coefficient key and the row reader from
 * that class's Authoring specialization. Bad content is reported on the node at fault and reading
 * goes on, so one pass can gather several problems, and a non-null table does not prove that the
 * content was valid. The Apply functions check nothing and overwrite what the target held.
 */
#include "authoring/fields/ProgressionFields.h"

#include <string>

#include "authoring/ContentChecks.h"
#include "engine/media/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progression/GUISoftCurrencyController.h"
#include "game/progression/GUIUpgradeButton.h"
#include "game/progression/GUIUpgradesController.h"
#include "game/progression/PlayerCarUpgradesController.h"
#include "game/progression/PlayerUpgradeSettingsAcceleration.h"
#include "game/progression/PlayerUpgradeSettingsIncome.h"
#include "game/progression/PlayerUpgradeSettingsSpeed.h"

using authoring::ContentSource;
using engine::ContentNode;

// One table kind: its settings class, the upgrade class the registry makes for it, and how a row
// is read. The three differ only in the name of the coefficient.
template <>
struct engine::Authoring<PlayerUpgradeSettingsSpeed, ContentSource> {
    // The one "typeName" that ReadTable accepts for this table, and also the name it stores in the
    // settings.
    static constexpr std::string_view kUpgradeClass = "PlayerCarUpgradeSpeed";
    static constexpr std::string_view kCoeffKey = "speedCoeff";
    static auto& Rows(PlayerUpgradeSettingsSpeed& settings) { return settings._speedUpgradeInfos; }
    static void ReadRow(SpeedUpgradeInfo& row, const ContentNode& node) {
        // A price of 0 is accepted, so a level may be free, while the coefficient below must be
        // above 0.
        row._price = authoring::RequiredNonNegative<double>(node, "price");
        row._speedCoeff = authoring::RequiredPositive(node, kCoeffKey);
    }
};

template <>
struct engine::Authoring<PlayerUpgradeSettingsAcceleration, ContentSource> {
    static constexpr std::string_view kUpgradeClass = "PlayerCarUpgradeAcceleration";
    static constexpr std::string_view kCoeffKey = "accelerationCoeff";
    static auto& Rows(PlayerUpgradeSettingsAcceleration& settings) { return settings._accelerationUpgradeInfos; }
    static void ReadRow(AccelerationUpgradeInfo& row, const ContentNode& node) {
        row._price = authoring::RequiredNonNegative<double>(node, "price");
        row._accelerationCoeff = authoring::RequiredPositive(node, kCoeffKey);
    }
};

template <>
struct engine::Authoring<PlayerUpgradeSettingsIncome, ContentSource> {
    static constexpr std::string_view kUpgradeClass = "PlayerCarUpgradeIncome";
    static constexpr std::string_view kCoeffKey = "incomeCoeff";
    static auto& Rows(PlayerUpgradeSettingsIncome& settings) { return settings._incomeUpgradeInfos; }
    static void ReadRow(IncomeUpgradeInfo& row, const ContentNode& node) {
        row._price = authoring::RequiredNonNegative<double>(node, "price");
        // The explicit double sets this row apart from the other two tables, which leave the
        // coefficient's number type to the helper.
        row._incomeCoeff = authoring::RequiredPositive<double>(node, kCoeffKey);
    }
};

// Sets the fields every table shares.
template <>
struct engine::Authoring<PlayerUpgradeSettings, ContentSource> {
    // Takes the base class, so ReadTable can call it with any of the three settings classes
    // through the ordinary derived-to-base conversion.
    static void Apply(PlayerUpgradeSettings& settings, PlayerUpgradeType type, std::string typeName) {
        settings._upgradeType = type;
        settings._typeName = std::move(typeName);
    }
};

namespace {

// Settings selects the Authoring specialization that supplies Rows, ReadRow and the two keys. A
// new table kind needs such a specialization and a case in ReadUpgradeSettings, but no change
// here.
template <class Settings>
std::shared_ptr<const PlayerUpgradeSettings> ReadTable(const ContentNode& node, PlayerUpgradeType type) {
    using Table = engine::Authoring<Settings, ContentSource>;
    auto settings = std::make_shared<Settings>();
    const ContentNode typeName = node.Child("typeName");
    const std::string name = typeName.As<std::string>();
    // An absent name is not reported here as a wrong one. A Speed table that says
    // "PlayerCarUpgradeIncome" gets a problem that quotes both class names.
    if (typeName.Exists() && name != Table::kUpgradeClass) {
        typeName.AddProblem("a " + std::string(PlayerUpgradeTypeName(type)) + " table makes the upgrade class \"" +
                            std::string(Table::kUpgradeClass) + "\", not \"" + name + "\"");
    }
    // The stored name comes from the constant and not from the content, so it agrees with the type
    // even when the check above has failed.
    engine::Authoring<PlayerUpgradeSettings, ContentSource>::Apply(*settings, type, std::string(Table::kUpgradeClass));

    const ContentNode levels = node.Child("levels");
    const std::vector<ContentNode> rows = levels.Elements();
    // Only a "levels" entry that is present but gives no rows gets this message; an absent one is
    // not reported here.
    if (levels.Exists() && rows.empty()) {
        levels.AddProblem("no levels; give the table at least one row (row 0 is level 1)");
    }
    auto& table = Table::Rows(*settings);
    // Sized up front so that each row is filled in place. Content order is level order: three rows
    // give indices 0 to 2, which are levels 1 to 3.
    table.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The allowed keys depend on the table, so "accelerationCoeff" is not among those expected
        // in a Speed row.
        rows[i].ExpectOnly({"price", Table::kCoeffKey});
        Table::ReadRow(table[i], rows[i]);
    }
    return settings;
}

}  // namespace

namespace authoring {

std::shared_ptr<const PlayerUpgradeSettings> ReadUpgradeSettings(const ContentNode& node) {
    node.ExpectOnly({"upgradeType", "typeName", "levels"});
    const std::optional<PlayerUpgradeType> type = node.Child("upgradeType").ReadEnum(authoring::kUpgradeTypeNames);
    // Without a type there is no settings class to create, so "typeName" and "levels" are left
    // unread.
    if (!type) return nullptr;
    switch (*type) {
        case PlayerUpgradeType::Speed:
            return ReadTable<PlayerUpgradeSettingsSpeed>(node, *type);
        case PlayerUpgradeType::Acceleration:
            return ReadTable<PlayerUpgradeSettingsAcceleration>(node, *type);
        case PlayerUpgradeType::Income:
            return ReadTable<PlayerUpgradeSettingsIncome>(node, *type);
        // None has no entry in kUpgradeTypeNames, so content cannot name it; the case leads to the
        // null return.
        case PlayerUpgradeType::None:
            break;
    }
    return nullptr;
}

}  // namespace authoring

void engine::Authoring<PlayerCarUpgradesController, ContentSource>::Apply(
    PlayerCarUpgradesController& registry,
    const std::vector<std::shared_ptr<const PlayerUpgradeSettings>>& upgradesSettings) {
    // Copies the pointers and not the tables, so the registry shares ownership of the same
    // read-only settings with the caller.
    registry._upgradesSettings = upgradesSettings;
}

void engine::Authoring<ResultScreen::ScoreInfo, ContentSource>::Read(ResultScreen::ScoreInfo& tier,
                                                                     const ContentNode& node) {
    node.ExpectOnly({"factor", "reward"});
    tier._factor = authoring::RequiredNonNegative(node, "factor");
    tier._reward = authoring::RequiredCount(node, "reward");
}

// Overwrites all nine fields. One that the caller leaves unset in Fields replaces the screen's own
// value with the Fields default, for example 0 for fillDuration.
void engine::Authoring<ResultScreen, ContentSource>::Apply(ResultScreen& resultScreen, const Fields& fields) {
    resultScreen._scoreInfos = fields.scoreInfos;
    resultScreen._delayBeforeShow = fields.delayBeforeShow;
    resultScreen._rewardLabel = fields.rewardLabel;
    resultScreen._adsRewardLabel = fields.adsRewardLabel;
    resultScreen._fillDuration = fields.fillDuration;
    resultScreen._animator = fields.animator;
    resultScreen._averageSpeedLabel = fields.averageSpeedLabel;
    resultScreen._levelToShowInterstitial = fields.levelToShowInterstitial;
    resultScreen._unitIds = fields.unitIds;
}

void engine::Authoring<GUIUpgradeButton, ContentSource>::Apply(GUIUpgradeButton& upgradeButton, const Fields& fields) {
    upgradeButton._animator = fields.animator;
    // Stays PlayerUpgradeType::None if the caller did not set it, since that is the default in
    // Fields.
    upgradeButton._upgradeType = fields.upgradeType;
    upgradeButton._price = fields.price;
    upgradeButton._level = fields.level;
    upgradeButton._button = fields.button;
}

void engine::Authoring<GUIUpgradesController, ContentSource>::Apply(
    GUIUpgradesController& upgradesController, const std::vector<engine::Ref<GUIUpgradeButton>>& buttons) {
    upgradesController._guiUpgrades = buttons;
}

void engine::Authoring<GUISoftCurrencyController, ContentSource>::Apply(GUISoftCurrencyController& softCurrency,
                                                                        engine::Text& moneyLabel) {
    // Hands over the address of an existing label, so the label has to be created before the
    // controller is wired.
    softCurrency._moneyLabel = &moneyLabel;
}
