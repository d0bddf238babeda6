/*
 * Starts a program with posix_spawn, waits for it to end and returns its exit code with everything
 * it printed. The child's output goes to two files in the scratch directory, which are read back
 * after the wait. Their names are fixed, so runs sharing a scratch directory must follow one
 * another, and each replaces the output of the last.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace app_tests {

namespace {

// Copies the inherited entries that no change names, then appends the changes that carry a value.
// With HOME=/a and PATH=/b inherited, removing HOME and setting X to 1 gives PATH=/b and X=1.
std::vector<std::string> ChangedEnvironment(const std::vector<EnvironmentChange>& changes) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool changed = false;
        for (const EnvironmentChange& change : changes) changed = changed || change.name == name;
        if (!changed) environment.push_back(variable);
    }
    for (const EnvironmentChange& change : changes) {
        // Tests whether a value is present, not whether it has text: an empty string still sets
        // the variable.
        if (change.value) environment.push_back(change.name + "=" + *change.value);
    }
    return environment;
}

}  // namespace

GameOutput RunGame(const std::vector<std::string>& arguments, const std::filesystem::path& scratch,
                   const std::vector<EnvironmentChange>& changes) {
    return RunProgram(PL_GAME_EXECUTABLE, arguments, scratch, changes);
}

GameOutput RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& scratch, const std::vector<EnvironmentChange>& changes) {
    std::vector<std::string> environment = ChangedEnvironment(changes);
    std::vector<char*> envp;
    // These pointers refer into the strings of `environment`, which must stay alive and unchanged
    // until the spawn.
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const std::string outFile = (scratch / "stdout.txt").string();
    const std::string errorFile = (scratch / "stderr.txt").string();
    const std::string executable = program.string();

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawnError = posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, and there is no child to wait for in that
    // case.
    if (spawnError != 0) throw std::runtime_error("cannot start " + executable);

    int status = 0;
    waitpid(child, &status, 0);
    GameOutput output;
    // A child ended by a signal has no exit code and is reported as -1.
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    output.out = ReadFile(outFile);
    output.errors = ReadFile(errorFile);
    return output;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace app_tests
