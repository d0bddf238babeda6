#pragma once
// Names of the game's analytics events and of their parameters. The names are what the analytics
// dashboards and the attribution campaigns know the events by: never rename one.

#include <string>

class GameAnalytics {
public:
    GameAnalytics() = delete;

    class Keys {
    public:
        Keys() = delete;

        static inline const std::string LEVEL_START{"Level_start"};
        static inline const std::string LEVEL_FINISH{"Level_finish"};
        static inline const std::string INTERSTITIAL_SHOW{"Interstitial_show"};
        static inline const std::string INTERSTITIAL_TRY_SHOW{"Interstitial_try_show"};
        static inline const std::string VIDEO_SHOW{"Video_show"};
        static inline const std::string VIDEO_TRY_SHOW{"Video_try_show"};
        /// "{0}" stands for the day number in decimal.
        static inline const std::string RETENTION{"Retentionsd_{0}_day"};
        static inline const std::string UPGRADE{"Upgrade"};
        static inline const std::string CONTROL_TYPE{"Control_type"};
    };

    class Params {
    public:
        Params() = delete;

        static inline const std::string COUNT_SHOW_INTERSTITIAL{"count"};
        static inline const std::string COUNT_TRY_SHOW_INTERSTITIAL{"count"};
        static inline const std::string COUNT_SHOW_VIDEO{"count"};
        static inline const std::string COUNT_TRY_SHOW_VIDEO{"count"};
        static inline const std::string CONTROL_TYPE{"control_type"};
        static inline const std::string LEVEL_NUMBER{"level_num"};
        static inline const std::string UPGRADE_TYPE{"type"};
        static inline const std::string UPGRADE_LEVEL{"level"};
        /// Reserved: the retention event carries its day in its name instead.
        static inline const std::string RETENTION_DAY{"day"};
    };
};
