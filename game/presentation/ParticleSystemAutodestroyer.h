#pragma once
// Destroys its own object a set time after it is switched on, for one-shot effects.

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class ParticleSystemAutodestroyer : public engine::Component {
    template <class, class> friend struct engine::Authoring;

protected:
    /// Schedules the destruction _timer seconds of scaled time from now; at 0 (or below) the
    /// object goes at the end of this frame. Every enabling schedules once more.
    void OnEnable() override;

private:
    engine::Routine DestroyAfterTimerCoroutine();

    /// Seconds of scaled time.
    float _timer = 0.0f;
};
