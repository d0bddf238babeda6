/*
 * Attaches the listed configs to one service on waking and detaches them on destruction; the list
 * must hold no null entries.
 */
#include "game/services/RemoteSettingsController.h"

#include "engine/scene/Scene.h"
#include "game/services/RemoteConfig.h"
#include "sdk/remote/RemoteSettingsService.h"

void RemoteSettingsController::Awake() {
    auto& remoteSettings = GetScene().GetService<sdk::RemoteSettingsService>();
    for (const auto& config : _configs) config->Enable(remoteSettings);
}

void RemoteSettingsController::OnDestroy() {
    for (const auto& config : _configs) config->Disable();
}
