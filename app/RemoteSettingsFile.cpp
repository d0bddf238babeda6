/*
 * Reads remote setting values from a text or a file through the engine's JSON readers, then passes
 * either outcome to RemoteValues, which returns the object or throws. What the readers put in the
 * report goes into the failure raised when there is no document.
 */
#include "app/RemoteSettingsFile.h"

#include <optional>

#include "app/ContentFailure.h"
#include "engine/content/ContentDocument.h"

namespace app {
namespace {

nlohmann::json RemoteValues(const std::optional<engine::ContentDocument>& document, const engine::ContentReport& report,
                            const std::string& fileName) {
    if (!document) {
        throw ContentFailure("the remote settings cannot be used, so the game does not start; fix them", report);
    }
    if (!document->Json().is_object()) {
        throw RunFailure{ExitCode::BadInput, fileName +
                                                 ": expected a JSON object of remote values, such as "
                                                 "{\"control_type\": \"tap\"}"};
    }
    return document->Json();
}

}  // namespace

nlohmann::json ParseRemoteSettings(std::string_view text, const std::string& fileName) {
    engine::ContentReport report;
    // The report goes in by reference, and the reader has finished with it before the body of
    // RemoteValues runs.
    return RemoteValues(engine::ParseJson(fileName, text, report), report, fileName);
}

nlohmann::json LoadRemoteSettings(const std::filesystem::path& file) {
    engine::ContentReport report;
    return RemoteValues(engine::LoadJsonFile(file, report), report, file.string());
}

}  // namespace app
