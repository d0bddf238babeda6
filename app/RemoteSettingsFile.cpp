#include "app/RemoteSettingsFile.h"

#include <fstream>

#include "app/RunFailure.h"

namespace app {

nlohmann::json ParseRemoteSettings(std::istream& in, const std::string& fileName) {
    nlohmann::json values;
    try {
        values = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw RunFailure{ExitCode::BadInput, fileName + ": malformed JSON: " + error.what()};
    }
    if (!values.is_object()) {
        throw RunFailure{ExitCode::BadInput, fileName +
                                                 ": expected a JSON object of remote values, such as "
                                                 "{\"control_type\": \"tap\"}"};
    }
    return values;
}

nlohmann::json LoadRemoteSettings(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw RunFailure{ExitCode::BadInput,
                         file.string() + ": cannot read the remote settings; check that the file exists and is readable"};
    }
    return ParseRemoteSettings(in, file.string());
}

}  // namespace app
