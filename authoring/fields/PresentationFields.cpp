/*
 * Hands the car's presentation components the animators, effects, labels and numbers they work
 * with. Each Apply is a plain copy into one component, with no lookups or checks, so the caller
 * resolves and validates the values first. The calls are independent and can be made in any order.
 */
#include "authoring/fields/PresentationFields.h"

#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/presentation/GUIAnnouncerController.h"
#include "game/presentation/ParticleSystemAutodestroyer.h"
#include "game/presentation/PlayerCarAnimations.h"
#include "game/presentation/PlayerCarFXController.h"
#include "game/presentation/Speed.h"

using authoring::ContentSource;

// Four handles of the same type are told apart by member name alone, so a mix-up would still
// compile.
void engine::Authoring<PlayerCarAnimations, ContentSource>::Apply(PlayerCarAnimations& animations,
                                                                  const Fields& fields) {
    animations._rudderAnimator = fields.rudderAnimator;
    animations._carAnimator = fields.carAnimator;
    animations._tachometerAnimator = fields.tachometerAnimator;
    animations._tachometerArrowAnimator = fields.tachometerArrowAnimator;
}

void engine::Authoring<PlayerCarFXController, ContentSource>::Apply(PlayerCarFXController& effects,
                                                                    const Fields& fields) {
    effects._windFx = fields.windFx;
    // The two bounds are copied as given and not compared with each other; both are 0 if the
    // caller never set them.
    effects._minSpeed = fields.minSpeed;
    effects._maxSpeed = fields.maxSpeed;
}

void engine::Authoring<GUIAnnouncerController, ContentSource>::Apply(GUIAnnouncerController& announcer,
                                                                     engine::Animator& animator,
                                                                     engine::Text& comboLabel) {
    // Both arguments are references, so they must exist before the call, and the announcer is
    // given their addresses.
    announcer._animator = &animator;
    announcer._comboLabel = &comboLabel;
}

void engine::Authoring<Speed, ContentSource>::Apply(Speed& speed, engine::Text& speedText) {
    speed._speedText = &speedText;
}

void engine::Authoring<ParticleSystemAutodestroyer, ContentSource>::Apply(ParticleSystemAutodestroyer& autodestroyer,
                                                                          float timer) {
    // Stored unchanged, with no sign or range check.
    autodestroyer._timer = timer;
}
