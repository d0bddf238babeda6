#include "app/ContentCheck.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "app/AdsNetworkSettings.h"
#include "app/BridgeClearance.h"
#include "app/LevelTable.h"
#include "authoring/ContentLibrary.h"
#include "engine/content/ContentReport.h"

namespace app {
namespace {

// Level files the game never plays because game.json does not list them, by file name. Only a
// warning: the game runs without them, and a level being worked on may wait there for its turn.
std::vector<std::filesystem::path> UnlistedLevelFiles(const std::filesystem::path& directory,
                                                      const authoring::ContentLibrary& content) {
    std::vector<std::filesystem::path> unlisted;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory / "levels", error)) {
        const std::filesystem::path& file = entry.path();
        if (!entry.is_regular_file(error) || file.extension() != ".json") continue;
        const std::string id = file.stem().string();
        const auto& listed = content.Levels();
        if (std::none_of(listed.begin(), listed.end(), [&id](const LevelTemplate& level) { return level.id == id; })) {
            unlisted.push_back(file);
        }
    }
    std::sort(unlisted.begin(), unlisted.end());
    return unlisted;
}

}  // namespace

ExitCode CheckContent(const std::filesystem::path& directory, std::ostream& out, std::ostream& errors,
                      bool levelTable) {
    engine::ContentReport report;
    const auto content = authoring::LoadContent(directory, report);
    // A run reads the ad network's settings at start-up as well; only their problems matter here.
    (void)LoadAdsNetworkSettings(directory, std::nullopt, std::nullopt, report);
    if (content) CheckBridgeClearance(content->LevelLayouts(), directory, report);
    if (report.HasErrors() || !content) {
        errors << report.Format();
        errors << "passing-lane: " << report.Problems().size() << " problem(s) in the content in '"
               << directory.string() << "'\n";
        return ExitCode::BadInput;
    }
    const std::vector<std::filesystem::path> unlisted = UnlistedLevelFiles(directory, *content);
    for (const std::filesystem::path& file : unlisted) {
        errors << file.string() << ": warning: game.json does not list this level, so the game never plays it; "
               << "add \"" << file.stem().string() << "\" to its \"levels\", or move the file out of levels/\n";
    }
    out << "The content in '" << directory.string() << "' is clean";
    if (!unlisted.empty()) out << ", with " << unlisted.size() << " warning(s)";
    out << ".\n";
    if (levelTable) WriteLevelTable(content->LevelLayouts(), out);
    return ExitCode::Success;
}

}  // namespace app
