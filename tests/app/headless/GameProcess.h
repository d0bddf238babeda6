#pragma once
// Runs the built passing-lane executable as a child process and collects what it said.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app_tests {

struct GameOutput {
    int exitCode = -1;
    std::string out;
    std::string errors;
};

/// An environment variable for the child: set to a value, or removed when there is none.
struct EnvironmentChange {
    std::string name;
    std::optional<std::string> value;
};

/// Runs `program` with `arguments` and waits for it; output is captured through files in
/// `scratch`. The child has this process's environment with `changes` applied.
GameOutput RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& scratch, const std::vector<EnvironmentChange>& changes = {});
/// The same for the built game.
GameOutput RunGame(const std::vector<std::string>& arguments, const std::filesystem::path& scratch,
                   const std::vector<EnvironmentChange>& changes = {});

/// The whole file as text; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& text);

}  // namespace app_tests
