#include "app/WindowModule.h"

#include <dlfcn.h>

#include <string>
#include <system_error>

#include "app/PlacesLookedIn.h"

namespace app {

namespace {

using ModuleEntry = decltype(&pl_window_module_run);

ExitCode NoModule(std::ostream& errors, const std::string& what) {
    errors << "passing-lane: no window: " << what
           << "; rebuild the game (or reinstall it) with the window, or run with --headless to play without one\n";
    return ExitCode::NoWindow;
}

}  // namespace

std::vector<std::filesystem::path> WindowModuleCandidates(const std::filesystem::path& executableDirectory,
                                                          const std::filesystem::path& installedModuleDirectory) {
    return {executableDirectory / kWindowModuleFile,
            (executableDirectory / installedModuleDirectory / kWindowModuleFile).lexically_normal()};
}

ExitCode RunWindowModule(const std::vector<std::filesystem::path>& candidates, const WindowedOptions& options,
                         std::ostream& out, std::ostream& errors) {
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error)) continue;
        // Bound now, so that a symbol the module needs and does not find fails here, naming it,
        // rather than in the middle of a drive. It stays loaded: its threads and the drivers' own
        // outlive the run.
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            return NoModule(errors, "the window module '" + candidate.string() + "' cannot be loaded (" + dlerror() +
                                        ")");
        }
        const auto entry = reinterpret_cast<ModuleEntry>(dlsym(module, "pl_window_module_run"));
        if (!entry) {
            return NoModule(errors, "'" + candidate.string() +
                                        "' is not the game's window module (it has no pl_window_module_run)");
        }
        return static_cast<ExitCode>(entry(&options, &out, &errors));
    }
    return NoModule(errors, "the window module is missing: it is in neither " + NeitherNor(candidates));
}

}  // namespace app
