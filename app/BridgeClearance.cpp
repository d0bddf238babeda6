/*
 * Looks in each level that has a road path for the lowest place where the road crosses over
 * itself, and reports it when the clearance there is too small, so a level adds at most one
 * problem.
 */
#include "app/BridgeClearance.h"

#include <iomanip>
#include <sstream>
#include <string>

#include "bezier/RoadCrossing.h"

namespace app {
namespace {

// Segment i runs from anchor i to i + 1: distance 12.34 on segment 4 reads "12.3 units along it
// (between anchors 4 and 5)".
std::string Stretch(float distance, std::uint32_t segment) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << distance << " units along it (between anchors " << segment
         << " and " << segment + 1 << ")";
    return text.str();
}

}  // namespace

void CheckBridgeClearance(const std::vector<authoring::LevelLayout>& levels, const std::filesystem::path& contentDir,
                          engine::ContentReport& report) {
    for (const authoring::LevelLayout& level : levels) {
        if (!level.roadPath) continue;
        const auto crossing = bezier::FindLowestCrossing(*level.roadPath->Path(), level.road.roadWidth);
        // A road without a crossing passes, and so does a clearance of exactly 8.0.
        if (!crossing || crossing->clearance >= kLeastBridgeClearance) continue;
        std::ostringstream message;
        message << std::fixed << std::setprecision(1) << "the road passes over itself at "
                << Stretch(crossing->upperDistance, crossing->upperSegment) << " only " << crossing->clearance
                << " units above its stretch at " << Stretch(crossing->lowerDistance, crossing->lowerSegment)
                << "; a bridge needs " << kLeastBridgeClearance
                << " units of height for the cars under it, so raise the upper stretch or lower the other";
        report.Add({(contentDir / "levels" / (level.id + ".json")).string(), "/road/anchors", message.str()});
    }
}

}  // namespace app
