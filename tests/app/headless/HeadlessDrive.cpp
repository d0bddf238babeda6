/*
 * Builds the command line for a headless run and turns its trace file into a Trace for the tests.
 */
#include "HeadlessDrive.h"

#include "GameProcess.h"

namespace app_tests {

namespace fs = std::filesystem;

fs::path ShippedScript(const std::string& name) { return fs::path(PL_SHIPPED_CONTENT_DIR) / "scripts" / name; }

Trace DriveHeadless(const fs::path& scratch, const fs::path& data, const std::string& traceName,
                    const std::vector<std::string>& arguments) {
    const fs::path trace = scratch / traceName;
    std::vector<std::string> command{"--headless", "--data-dir", data.string(), "--trace", trace.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const GameOutput output = RunGame(command, scratch);
    // EXPECT is used because ASSERT cannot return from a function with a result; after a failed
    // run the trace is still read and returned.
    EXPECT_EQ(output.exitCode, 0) << output.errors;
    return Trace::FromFile(trace);
}

fs::path HeadlessDriveTest::Write(const std::string& name, const std::string& text) {
    const fs::path file = Scratch() / name;
    WriteFile(file, text);
    return file;
}

}  // namespace app_tests
