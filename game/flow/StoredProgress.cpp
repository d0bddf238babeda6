/*
 * Compares the type of each stored progress value with the type the game expects. TypedKeys
 * supplies the expected pairs, FindMistypedValues asks the store about each one, and Describe
 * words the two types for the report. The store is only read, never changed.
 */
#include "game/flow/StoredProgress.h"

#include <utility>

#include "engine/store/Prefs.h"
#include "game/flow/PrefsKeys.h"
#include "game/progression/PlayerCarUpgrade.h"
#include "game/progression/PlayerUpgradeType.h"

namespace {

// The order here is the order of the reported lines. A key missing from this list is not checked,
// as with LAST_RETENTION_DATE.
std::vector<std::pair<std::string, engine::PrefType>> TypedKeys() {
    using engine::PrefType;
    std::vector<std::pair<std::string, PrefType>> keys{
        {PrefsKeys::SOFT_CURRENCY, PrefType::Int},
        {PrefsKeys::LEVEL_INDEX, PrefType::Int},
        {PrefsKeys::IS_TUTORIAL_COMPLETE, PrefType::Int},
        {PrefsKeys::CONTROL_TYPE, PrefType::String},
        {PrefsKeys::FIRST_RUN_DATE, PrefType::String},
        {PrefsKeys::LAST_RETENTION_DAY, PrefType::Int},
        {PrefsKeys::INTERSTITIAL_TRY_SHOW_COUNT, PrefType::Int},
        {PrefsKeys::REWARDED_TRY_SHOW_COUNT, PrefType::Int},
        {PrefsKeys::INTERSTITIAL_SHOW_COUNT, PrefType::Int},
        {PrefsKeys::REWARDED_SHOW_COUNT, PrefType::Int},
        {PrefsKeys::UNCLAIMED_RESULT, PrefType::String},
    };
    // Upgrade keys are built from the type at run time, so a new upgrade type must be added to
    // this list to be checked.
    for (const PlayerUpgradeType type :
         {PlayerUpgradeType::Speed, PlayerUpgradeType::Acceleration, PlayerUpgradeType::Income}) {
        keys.emplace_back(PlayerCarUpgrade::UpgradeLevelKey(type), PrefType::Int);
    }
    return keys;
}

const char* Describe(engine::PrefType type) { return type == engine::PrefType::Int ? "a whole number" : "text"; }

}  // namespace

std::vector<std::string> StoredProgress::FindMistypedValues(const engine::Prefs& prefs) {
    std::vector<std::string> problems;
    for (const auto& [key, expected] : TypedKeys()) {
        const std::optional<engine::PrefType> stored = prefs.TypeOf(key);
        // An absent key is no problem: a fresh installation yields an empty list. Text under
        // LEVEL_INDEX gives: "level_index_key" holds text where the game keeps a whole number.
        if (stored && *stored != expected) {
            problems.push_back("\"" + key + "\" holds " + Describe(*stored) + " where the game keeps " +
                               Describe(expected));
        }
    }
    return problems;
}
