/*
 * Each Update ages and moves the live particles first and emits afterwards, so a new particle
 * starts its first frame at the emitter with age 0. Emission turns rate and time into a fractional
 * debt, pays out whole particles and carries the rest to the next frame. Stop only ends emission,
 * while OnDisable also empties the pool.
 */
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Float sums of frame times drift; these keep durations and rates that divide the frame rate
// evenly exact.
constexpr float kDurationSlackSeconds = 1e-5f;
// Counted in particles, not seconds.
constexpr float kEmissionRoundingSlack = 1e-4f;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystemSettings& settings) : _settings(settings) {
    _particles.reserve(_settings.maxParticles);
}

void ParticleSystem::Awake() {
    _random.SetSeed(static_cast<std::uint64_t>(GetRandom().Range(0, std::numeric_limits<int>::max())));
}

void ParticleSystem::OnEnable() {
    if (_settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    _particles.clear();
}

void ParticleSystem::Play() {
    if (_emitting || !IsActiveAndEnabled()) return;
    _emitting = true;
    _emittedSeconds = 0.0f;
    _emissionDebt = 0.0f;
}

void ParticleSystem::Stop() { _emitting = false; }

void ParticleSystem::Update() {
    const float deltaSeconds = GetTime().DeltaTime();
    AgeParticles(deltaSeconds);
    if (_emitting) Emit(deltaSeconds);
}

void ParticleSystem::AgeParticles(float deltaSeconds) {
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& particle = _particles[i];
        particle.age += deltaSeconds;
        if (particle.age >= particle.lifetime) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. The index stays put so that the moved particle is aged in this frame too.
            particle = _particles.back();
            _particles.pop_back();
            continue;
        }
        particle.position += particle.velocity * deltaSeconds;
        ++i;
    }
}

void ParticleSystem::Emit(float deltaSeconds) {
    float emittingSeconds = deltaSeconds;
    if (!_settings.looping) {
        // Only the part of the frame inside the duration emits: with a duration of 1 s, 0.75 s
        // used and a 0.5 s frame, 0.25 s counts.
        emittingSeconds = std::clamp(_settings.duration - _emittedSeconds, 0.0f, deltaSeconds);
        _emittedSeconds += deltaSeconds;
        if (_emittedSeconds >= _settings.duration - kDurationSlackSeconds) _emitting = false;
    }
    _emissionDebt += std::max(_settings.emissionRate, 0.0f) * emittingSeconds;
    // At 10 particles per second and 0.25 s frames the debt reaches 2.5, so 2 go out and 0.5
    // stays; the next frame reaches 3 and emits 3.
    const float due = std::floor(_emissionDebt + kEmissionRoundingSlack);
    // The slack can round due up past the debt, and the clamp keeps that from leaving a negative
    // debt.
    _emissionDebt = std::max(_emissionDebt - due, 0.0f);
    // What does not fit in the pool is dropped, not owed.
    const std::size_t room = _settings.maxParticles - _particles.size();
    // Capped while still a float, because converting a float too large for size_t is undefined.
    const std::size_t count = due > 0.0f ? static_cast<std::size_t>(std::min(due, static_cast<float>(room))) : 0;

    const Transform& transform = GetTransform();
    const Vector3 origin = transform.Position();
    const Quaternion rotation = transform.Rotation();
    for (std::size_t i = 0; i < count; ++i) {
        _particles.push_back(Particle{origin, rotation * RandomDirection() * _settings.startSpeed, _settings.startColor,
                                      _settings.startSize, 0.0f, _settings.startLifetime});
    }
}

Vector3 ParticleSystem::RandomDirection() {
    // Uniform over the cap of the unit sphere around +z that the cone cuts out.
    const float halfAngle = glm::radians(std::clamp(_settings.coneAngle, 0.0f, 180.0f));
    // Equal steps in z cut equal areas from a sphere, so the cosine is drawn evenly, not the
    // angle; an even angle would crowd directions around the axis.
    const float cosTheta = _random.Range(std::cos(halfAngle), 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = _random.Range(0.0f, kTwoPi);
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

}  // namespace engine
