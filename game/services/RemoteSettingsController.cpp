#include "game/services/RemoteSettingsController.h"

#include "engine/scene/Scene.h"
#include "game/services/RemoteConfig.h"
#include "sdk/remote/RemoteSettingsService.h"

void RemoteSettingsController::OnEnable() {
    auto& remoteSettings = GetScene().GetService<sdk::RemoteSettingsService>();
    for (const auto& config : _configs) config->Enable(remoteSettings);
}

void RemoteSettingsController::OnDisable() {
    for (const auto& config : _configs) config->Disable();
}
