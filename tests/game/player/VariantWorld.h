#pragma once
// The player tests' level attempt (see PlayerWorld) driven by one of the movement model's
// variants instead of the ordinary controller: the straight road, the upgrades registry and a
// player controller carrying only the variant.

#include "Finger.h"
#include "PlayerWorld.h"
#include "engine/ui/PointerEventData.h"
#include "game/player/GameScreen.h"

namespace {

template <class Movement>
class VariantWorld : public PlayerWorld {
protected:
    void AddPlayerComponents(engine::GameObject& controllerObject) override {
        variant = &controllerObject.AddComponent<Movement>();
    }

    [[nodiscard]] float TimeScale() { return Scene().GetTime().TimeScale(); }

    Movement* variant = nullptr;
};

}  // namespace
