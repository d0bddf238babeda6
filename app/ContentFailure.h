#pragma once
// A run stopped by problems in a file it read: what cannot be used, then the problems, one a line.

#include <string>

#include "app/RunFailure.h"
#include "engine/content/ContentReport.h"

namespace app {

/// A bad-input failure whose message is `lead`, a colon, and the report's problems below it.
[[nodiscard]] RunFailure ContentFailure(const std::string& lead, const engine::ContentReport& report);

}  // namespace app
