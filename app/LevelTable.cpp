/*
 * Prints one aligned text row per level, after a pass over the ids that sets the width of the
 * first column. The other numeric columns have fixed widths, which heading and rows must share to
 * stay lined up.
 */
#include "app/LevelTable.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

namespace app {
namespace {

// An infinite radius would print as inf, hence the word. Otherwise radius 12.34 at distance 56 on
// segment 3 gives "12.3 at 56.0 (anchors 3-4)".
std::string Bend(const bezier::RoadBend& bend) {
    if (!std::isfinite(bend.radius)) return "straight";
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << bend.radius << " at " << bend.distance << " (anchors "
         << bend.segment << "-" << bend.segment + 1 << ")";
    return text.str();
}

}  // namespace

void WriteLevelTable(const std::vector<authoring::LevelLayout>& levels, std::ostream& out) {
    // Five is the width of the heading "level".
    std::size_t nameWidth = 5;
    for (const authoring::LevelLayout& level : levels) nameWidth = std::max(nameWidth, level.id.size());
    const auto name = static_cast<int>(nameWidth);

    out << "Levels in play order; distances in units along the road, margins = road left beyond:\n";
    out << std::left << std::setw(name) << "level" << std::right << std::setw(9) << "road" << std::setw(8)
        << "start" << std::setw(9) << "target" << std::setw(8) << "margin" << std::setw(9) << "stop" << std::setw(8)
        << "margin"
        << "  tightest bend radius vs half-width\n";
    for (const authoring::LevelLayout& level : levels) {
        const std::shared_ptr<const bezier::RoadPath> path = level.roadPath->Path();
        const float length = path->Length();
        // A stream per row keeps the fixed notation and precision from staying set on the caller's
        // stream.
        std::ostringstream line;
        // Margins are road length minus distance: 200 and 180 give 20.0, and a point past the end
        // shows as negative.
        line << std::fixed << std::setprecision(1) << std::left << std::setw(name) << level.id << std::right
             << std::setw(9) << length << std::setw(8) << level.startDistance << std::setw(9)
             << level.targetDistance << std::setw(8) << length - level.targetDistance << std::setw(9)
             << level.stopDistance << std::setw(8) << length - level.stopDistance << "  "
             << Bend(path->TightestBend()) << " vs " << bezier::RoadHalfWidth(level.road) << '\n';
        out << line.str();
    }
}

}  // namespace app
