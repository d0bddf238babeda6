#pragma once
// `check-content`'s check of the bridges: where a level's road passes over itself, the upper
// stretch must leave room under it for a car and the traffic around it.

#include <filesystem>
#include <vector>

#include "authoring/assets/LevelLayout.h"
#include "engine/content/ContentReport.h"

namespace app {

/// Height the upper stretch of a crossing needs over the lower one: a car is under 1.5 high, its
/// traffic volumes 2, and a car knocked away by a crash flies higher still.
inline constexpr float kLeastBridgeClearance = 8.0f;

/// A problem in `report` for each level of `levels` (files under `contentDir`/levels) whose road
/// passes over itself with less than kLeastBridgeClearance, naming both stretches where the
/// clearance is least.
void CheckBridgeClearance(const std::vector<authoring::LevelLayout>& levels, const std::filesystem::path& contentDir,
                          engine::ContentReport& report);

}  // namespace app
