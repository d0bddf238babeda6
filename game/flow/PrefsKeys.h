#pragma once
// Keys of the game's progress in the persistent store. The upgrade levels have no constant: their
// keys are made from the upgrade type's name (see PlayerCarUpgrade::UpgradeLevelKey).

#include <string>

class PrefsKeys {
public:
    PrefsKeys() = delete;

    /// Integer: soft currency balance.
    static inline const std::string SOFT_CURRENCY{"soft_currency_key"};
    /// Integer: number of levels finished; never wraps.
    static inline const std::string LEVEL_INDEX{"level_index_key"};
    /// String: present once the control type of this installation was reported.
    static inline const std::string CONTROL_TYPE{"control_type"};
    /// Reserved: no code reads or writes it.
    static inline const std::string LAST_RETENTION_DATE{"last_retention_date"};
    /// String: tick count (100 ns units since 0001-01-01) of the first run's day at 12:00, in decimal.
    static inline const std::string FIRST_RUN_DATE{"first_run_date"};
    /// Integer: the last retention day reported.
    static inline const std::string LAST_RETENTION_DAY{"last_retention_day"};
    static inline const std::string INTERSTITIAL_TRY_SHOW_COUNT{"interstitial_try_show_count"};
    static inline const std::string REWARDED_TRY_SHOW_COUNT{"rewarded_try_show_count"};
    static inline const std::string INTERSTITIAL_SHOW_COUNT{"interstitial_show_count"};
    static inline const std::string REWARDED_SHOW_COUNT{"rewarded_show_count"};
    /// Integer: greater than 0 once the tutorial level has been finished.
    static inline const std::string IS_TUTORIAL_COMPLETE{"is_tutorialComplete"};
    /// String: the drive of the last finished level while its reward is unclaimed, as three
    /// numbers "moveTime levelDistance maxCarSpeed"; empty or absent when nothing waits.
    static inline const std::string UNCLAIMED_RESULT{"unclaimed_result"};
};
