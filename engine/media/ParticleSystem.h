#pragma once
// A particle effect simulated on the engine side, so that headless runs behave as windowed ones;
// a renderer only draws Particles(). Particles live in world space: once emitted they no longer
// follow the emitter. They fly straight out of the emitter's position in random directions within
// a cone around its forward axis, at the start speed, and keep their start colour and size.
//
// The pool is allocated once with room for maxParticles; emission past that is dropped. The
// directions come from the system's own generator, seeded from the scene's Random when the system
// wakes: runs stay deterministic, and how much an effect emits does not shift the draws the game
// makes from the scene's generator.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct Particle {
    Vector3 position;  ///< world space
    Vector3 velocity;  ///< world units per second
    Color color;
    float size = 1.0f;
    float age = 0.0f;  ///< seconds since emission
    float lifetime = 1.0f;
};

struct ParticleSystemSettings {
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    float emissionRate = 10.0f;   ///< particles per second while emitting
    float startLifetime = 1.0f;   ///< seconds
    float startSpeed = 1.0f;      ///< world units per second
    float startSize = 0.1f;       ///< world units
    float duration = 1.0f;        ///< seconds of emission after Play, unless looping
    bool looping = true;          ///< emit until Stop
    bool playOnAwake = true;      ///< Play whenever the component is switched on
    std::size_t maxParticles = 256;
    float coneAngle = 15.0f;      ///< degrees between the forward axis and the widest direction; 180 for all round
};

class ParticleSystem final : public Component {
public:
    explicit ParticleSystem(const ParticleSystemSettings& settings = {});

    [[nodiscard]] const ParticleSystemSettings& Settings() const { return _settings; }
    /// Colour of particles emitted from now on; particles already out keep theirs.
    [[nodiscard]] const Color& StartColor() const { return _settings.startColor; }
    void SetStartColor(const Color& color) { _settings.startColor = color; }

    /// Starts emitting from the beginning of the duration; does nothing while already emitting
    /// or while the component is switched off.
    void Play();
    /// Stops emitting; particles already out live out their lifetime.
    void Stop();
    [[nodiscard]] bool IsEmitting() const { return _emitting; }
    /// Emitting, or particles still out.
    [[nodiscard]] bool IsAlive() const { return _emitting || !_particles.empty(); }

    /// The live particles, in no particular order.
    [[nodiscard]] std::span<const Particle> Particles() const { return _particles; }

protected:
    void Awake() override;
    void OnEnable() override;
    /// Switching the effect off stops it and clears its particles.
    void OnDisable() override;
    void Update() override;

private:
    void AgeParticles(float deltaSeconds);
    void Emit(float deltaSeconds);
    [[nodiscard]] Vector3 RandomDirection();

    ParticleSystemSettings _settings;
    std::vector<Particle> _particles;
    Random _random;
    float _emittedSeconds = 0.0f;  ///< of the duration, while not looping
    float _emissionDebt = 0.0f;    ///< fraction of a particle owed from earlier frames
    bool _emitting = false;
};

}  // namespace engine
