/*
 * Looks the instance up anew on each connect, so the first frame and every return from the
 * background share one path.
 */
#include "game/services/AttributionManager.h"

#include "engine/scene/Scene.h"
#include "sdk/attribution/AttributionSdk.h"

void AttributionManager::AttributionConnect() {
    if (_apiKey.empty()) return;
    _instance = &GetScene().GetService<sdk::AttributionSdk>().GetInstance(_apiKey);
    _instance->Connect();
}

void AttributionManager::OnApplicationPause(bool paused) {
    if (!paused) AttributionConnect();
}

void AttributionManager::Start() { AttributionConnect(); }
