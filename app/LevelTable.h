#pragma once
// `check-content --levels`: a line per level with its road's length, the drive's distances and
// how much road is left beyond the target and the stop point, and its tightest bend against the
// road's half-width.

#include <ostream>
#include <vector>

#include "authoring/assets/LevelLayout.h"

namespace app {

void WriteLevelTable(const std::vector<authoring::LevelLayout>& levels, std::ostream& out);

}  // namespace app
