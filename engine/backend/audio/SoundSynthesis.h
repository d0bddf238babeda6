#pragma once
// The game's sounds, made from sines and noise when the audio output opens: no sample files ship
// with the game. Each is mono 16-bit PCM at kSampleRate, peaking just below full scale.

#include <cstdint>
#include <vector>

namespace engine {

using Pcm16 = std::vector<std::int16_t>;

inline constexpr int kSynthesisSampleRate = 44100;
/// Lowest partial of the engine tone that carries its note at pitch 1; pitch p sounds it at p times this.
inline constexpr float kEngineFundamentalHz = 55.0f;
/// Length of the engine loop. Every partial completes whole cycles in it (all are multiples of
/// 0.5 Hz), so the last sample runs into the first as into any other.
inline constexpr float kEngineLoopSeconds = 2.0f;
inline constexpr float kCrashSeconds = 0.9f;
inline constexpr float kExplosionSeconds = 2.2f;

/// A running engine: the firing note with two dozen harmonics, a half-rate lope, a slow swell and
/// a rasp of filtered noise pulsing with the firing.
[[nodiscard]] Pcm16 SynthesiseEngineLoop();
/// Sheet metal struck: a falling thud, a burst of noise and a few inharmonic ringing partials.
[[nodiscard]] Pcm16 SynthesiseCrash();
/// A falling sub-bass boom under a crack of noise and a long rumble.
[[nodiscard]] Pcm16 SynthesiseExplosion();

}  // namespace engine
