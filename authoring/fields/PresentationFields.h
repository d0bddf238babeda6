#pragma once
// How content fills the authored fields of the car's presentation: its animations, the wind, the
// combo announcer and speed readout of the game screen, and the one-shot effects.

#include "authoring/ContentSource.h"
#include "engine/scene/Authoring.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class ParticleSystem;
class Text;
}  // namespace engine

class GUIAnnouncerController;
class ParticleSystemAutodestroyer;
class PlayerCarAnimations;
class PlayerCarFXController;
class Speed;

template <>
struct engine::Authoring<PlayerCarAnimations, authoring::ContentSource> {
    struct Fields {
        engine::Ref<engine::Animator> rudderAnimator;
        engine::Ref<engine::Animator> carAnimator;
        engine::Ref<engine::Animator> tachometerAnimator;
        engine::Ref<engine::Animator> tachometerArrowAnimator;
    };
    static void Apply(PlayerCarAnimations& animations, const Fields& fields);
};

template <>
struct engine::Authoring<PlayerCarFXController, authoring::ContentSource> {
    struct Fields {
        engine::Ref<engine::ParticleSystem> windFx;
        float minSpeed = 0.0f;
        float maxSpeed = 0.0f;
    };
    static void Apply(PlayerCarFXController& effects, const Fields& fields);
};

template <>
struct engine::Authoring<GUIAnnouncerController, authoring::ContentSource> {
    static void Apply(GUIAnnouncerController& announcer, engine::Animator& animator, engine::Text& comboLabel);
};

template <>
struct engine::Authoring<Speed, authoring::ContentSource> {
    static void Apply(Speed& speed, engine::Text& speedText);
};

template <>
struct engine::Authoring<ParticleSystemAutodestroyer, authoring::ContentSource> {
    /// `timer` in seconds of scaled time.
    static void Apply(ParticleSystemAutodestroyer& autodestroyer, float timer);
};
