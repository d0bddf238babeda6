#pragma once
// Runs the built passing-lane executable as a child process and collects what it said.

#include <filesystem>
#include <string>
#include <vector>

namespace app_tests {

struct GameOutput {
    int exitCode = -1;
    std::string out;
    std::string errors;
};

/// Runs the game with `arguments` and waits for it; output is captured through files in `scratch`.
GameOutput RunGame(const std::vector<std::string>& arguments, const std::filesystem::path& scratch);

/// The whole file as text; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& text);

}  // namespace app_tests
