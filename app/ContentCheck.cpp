#include "app/ContentCheck.h"

#include "app/AdsNetworkSettings.h"
#include "authoring/ContentLibrary.h"
#include "engine/content/ContentReport.h"

namespace app {

ExitCode CheckContent(const std::filesystem::path& directory, std::ostream& out, std::ostream& errors) {
    engine::ContentReport report;
    const auto content = authoring::LoadContent(directory, report);
    // A run reads the ad network's settings at start-up as well; only their problems matter here.
    (void)LoadAdsNetworkSettings(directory, std::nullopt, std::nullopt, report);
    if (report.HasErrors() || !content) {
        errors << report.Format();
        errors << "passing-lane: " << report.Problems().size() << " problem(s) in the content in '"
               << directory.string() << "'\n";
        return ExitCode::BadInput;
    }
    out << "The content in '" << directory.string() << "' is clean.\n";
    return ExitCode::Success;
}

}  // namespace app
