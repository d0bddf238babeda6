/*
 * A positive timer is waited out in a routine before the object is destroyed; otherwise
 * destruction is requested at once and no routine starts.
 */
#include "game/presentation/ParticleSystemAutodestroyer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void ParticleSystemAutodestroyer::OnEnable() {
    if (_timer <= 0.0f) {
        GetScene().Destroy(&GetGameObject());
        return;
    }
    StartRoutine(DestroyAfterTimerCoroutine());
}

engine::Routine ParticleSystemAutodestroyer::DestroyAfterTimerCoroutine() {
    co_await engine::WaitSeconds{_timer};
    GetScene().Destroy(&GetGameObject());
}
