#pragma once
// Headless drives of the shipped content for the end-to-end tests: a scratch directory per test,
// runs that must succeed, and their traces read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Trace.h"
#include "support/GameTestScene.h"

namespace app_tests {

/// content/scripts/`name`.
[[nodiscard]] std::filesystem::path ShippedScript(const std::string& name);

/// Runs `passing-lane --headless --data-dir DATA --trace SCRATCH/TRACE ARGUMENTS...` and reads
/// the trace back; a run that does not exit with 0 fails the test, with its errors.
[[nodiscard]] Trace DriveHeadless(const std::filesystem::path& scratch, const std::filesystem::path& data,
                                  const std::string& traceName, const std::vector<std::string>& arguments);

class HeadlessDriveTest : public testing::Test {
protected:
    [[nodiscard]] Trace Drive(const std::filesystem::path& data, const std::string& traceName,
                              const std::vector<std::string>& arguments) {
        return DriveHeadless(Scratch(), data, traceName, arguments);
    }
    /// Writes `text` to a file of that name in the scratch directory.
    std::filesystem::path Write(const std::string& name, const std::string& text);
    /// A data directory of its own per name: a fresh store.
    [[nodiscard]] std::filesystem::path Data(const std::string& name = "data") const { return Scratch() / name; }
    [[nodiscard]] const std::filesystem::path& Scratch() const { return _directory.Path(); }

private:
    testing_support::TemporaryDirectory _directory;
};

}  // namespace app_tests
