/*
 * Joins a lead line and the formatted report into one BadInput failure, dropping the report's
 * final newline.
 */
#include "app/ContentFailure.h"

namespace app {

RunFailure ContentFailure(const std::string& lead, const engine::ContentReport& report) {
    std::string problems = report.Format();
    if (!problems.empty() && problems.back() == '\n') problems.pop_back();
    return RunFailure{ExitCode::BadInput, lead + ":\n" + problems};
}

}  // namespace app
