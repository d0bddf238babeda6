#pragma once
// A run that cannot start or go on, with the exit code it ends with and what to tell the player.

#include <string>

#include "app/ExitCode.h"

namespace app {

struct RunFailure {
    ExitCode code;
    std::string message;
};

}  // namespace app
