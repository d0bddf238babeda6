#pragma once
// A run that cannot start or go on, with the exit code it ends with and what to tell the player.

#include <exception>
#include <ostream>
#include <string>

#include "app/ExitCode.h"

namespace app {

struct RunFailure {
    ExitCode code;
    std::string message;
};

/// Runs `run` (which returns the run's exit code) and turns what it throws into a message on
/// `errors` and an exit code: a RunFailure's own, or a plain failure for any other error.
template <class Run>
[[nodiscard]] ExitCode ReportingFailures(std::ostream& errors, Run&& run) {
    try {
        return run();
    } catch (const RunFailure& failure) {
        errors << "passing-lane: " << failure.message << '\n';
        return failure.code;
    } catch (const std::exception& error) {
        errors << "passing-lane: " << error.what() << '\n';
        return ExitCode::Failure;
    }
}

}  // namespace app
