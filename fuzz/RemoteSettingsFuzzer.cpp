// Fuzzes the remote settings as they reach the game: the --remote-settings file is read as a run
// reads it, served by the remote settings service as a finished fetch, and picked up by every
// remote tunable of the shipped content. A file the game refuses is a RunFailure; nothing else
// may escape, and nothing may crash.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/RemoteSettingsFile.h"
#include "app/RunFailure.h"
#include "authoring/ContentLibrary.h"
#include "engine/content/ContentReport.h"
#include "fuzz/FuzzInput.h"
#include "game/services/RemoteConfig.h"
#include "sdk/remote/RemoteSettingsService.h"

namespace {

// The shipped content's tunables, following one service for the whole run.
struct Tunables {
    Tunables() {
        engine::ContentReport report;
        content = authoring::LoadContent(fuzz::ContentCopy(), report);
        if (!content) throw std::logic_error("the shipped content does not load:\n" + report.Format());
        for (const auto& config : content->RemoteConfigs()) config->Enable(service);
    }

    sdk::RemoteSettingsService service;
    std::shared_ptr<const authoring::ContentLibrary> content;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Tunables tunables;
    try {
        tunables.service.CompleteFetch(app::ParseRemoteSettings(fuzz::AsText(data, size), "fuzz.json"));
    } catch (const app::RunFailure&) {
    }
    return 0;
}
