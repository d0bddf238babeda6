#pragma once
// Counters kept in the persistent store only grow; at the top of the 32-bit range they stay there.

#include <cstdint>
#include <string>

#include "engine/store/Prefs.h"
#include "game/common/SaturatingInt.h"

/// Adds one to the integer stored under `key` (0 when absent) and returns what was stored.
inline int IncrementStoredCounter(engine::Prefs& prefs, const std::string& key) {
    const int count = SaturateToInt(std::int64_t{prefs.GetInt(key, 0)} + 1);
    prefs.SetInt(key, count);
    return count;
}
