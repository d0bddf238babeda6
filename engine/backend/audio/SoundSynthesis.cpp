/*
 * Builds three sounds as float signals and converts them to 16-bit samples. Each generator mixes
 * sines and filtered noise sample by sample, with exponential decays shaping the one-shots, and
 * hands the sum to ToPcm16, which scales it to a common peak. So the weights in a mix set balance,
 * not loudness. The one-shots fade their edges before that step, while the engine loop instead has
 * to join end to start. Each generator owns its random source and buffers, so they can run on
 * separate threads.
 */
#include "engine/backend/audio/SoundSynthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPeak = 0.9f;  ///< of full scale: headroom for the mixer's resampling
// Each sound offsets this by 0, 1 or 2, so no two start from the same seed.
constexpr std::uint64_t kNoiseSeed = 0x50D5EEDull;

using Signal = std::vector<float>;

int SampleCount(float seconds) { return static_cast<int>(std::lround(seconds * kSynthesisSampleRate)); }

float TimeAt(int sample) { return static_cast<float>(sample) / kSynthesisSampleRate; }

Signal WhiteNoise(int count, Random& random) {
    Signal noise(static_cast<std::size_t>(count));
    for (float& value : noise) value = random.Range(-1.0f, 1.0f);
    return noise;
}

/// One-pole low-pass; `smoothing` near 1 keeps only the lowest frequencies.
void LowPass(Signal& signal, float smoothing, float state = 0.0f) {
    for (float& value : signal) {
        // With smoothing 0.6 the state moves 40% of the way to each sample: a step from 0 to 1
        // comes out as 0.4, then 0.64.
        state += (1.0f - smoothing) * (value - state);
        value = state;
    }
}

/// The low-pass of a signal that repeats: started from the state a first pass ends in, the
/// filter runs into the loop's start exactly as it would from the loop's own end.
void LowPassLooped(Signal& signal, float smoothing) {
    // The warm-up runs on a copy, because filtering the signal itself twice would dull it further.
    // The signal must not be empty, since its last sample is read.
    Signal warmUp = signal;
    LowPass(warmUp, smoothing);
    LowPass(signal, smoothing, warmUp.back());
}

float Decay(float time, float seconds) { return std::exp(-time / seconds); }

/// A sine whose frequency falls from `startHz` towards `endHz` with time constant `seconds`.
Signal FallingSine(int count, float startHz, float endHz, float seconds) {
    Signal sine(static_cast<std::size_t>(count));
    float phase = 0.0f;
    for (int i = 0; i < count; ++i) {
        sine[static_cast<std::size_t>(i)] = std::sin(phase);
        const float hz = endHz + (startHz - endHz) * Decay(TimeAt(i), seconds);
        // Phase is accumulated because sin(2 pi f t) with a changing f would jump. At 120 Hz it
        // grows by about 0.017 radians a sample, and the wrap keeps it small enough for float
        // precision.
        phase = std::fmod(phase + kTwoPi * hz / kSynthesisSampleRate, kTwoPi);
    }
    return sine;
}

/// Linear ramps at both ends, so a one-shot neither starts nor stops with a click.
void FadeEdges(Signal& signal, float inSeconds, float outSeconds) {
    const int count = static_cast<int>(signal.size());
    // The ramps are capped at the signal's length, so a very short signal gets both over the same
    // samples. An in-ramp of 0.003 s is 132 samples.
    const int in = std::min(SampleCount(inSeconds), count);
    const int out = std::min(SampleCount(outSeconds), count);
    for (int i = 0; i < in; ++i) signal[static_cast<std::size_t>(i)] *= static_cast<float>(i) / in;
    // Counts back from the end, so the last sample is multiplied by 0.
    for (int i = 0; i < out; ++i) signal[static_cast<std::size_t>(count - 1 - i)] *= static_cast<float>(i) / out;
}

Pcm16 ToPcm16(const Signal& signal) {
    float peak = 0.0f;
    for (float value : signal) peak = std::max(peak, std::abs(value));
    // The loudest sample lands on about 29490 (0.9 * 32767) whatever the mix summed to. A signal
    // of zeros gets scale 0 rather than a division by zero.
    const float scale = peak > 0.0f ? kPeak * 32767.0f / peak : 0.0f;
    Pcm16 pcm(signal.size());
    std::transform(signal.begin(), signal.end(), pcm.begin(),
                   [scale](float value) { return static_cast<std::int16_t>(std::lround(value * scale)); });
    return pcm;
}

}  // namespace

Pcm16 SynthesiseEngineLoop() {
    constexpr int kHarmonics = 24;
    // The loop joins because each part fits its 2 seconds in whole cycles: 55 of this 27.5 Hz
    // lope, 110 of the 55 Hz fundamental and 14 of the 7 Hz swell. A new frequency must fit the
    // same way.
    constexpr float kLopeHz = kEngineFundamentalHz / 2.0f;
    constexpr float kSwellHz = 7.0f;
    const int count = SampleCount(kEngineLoopSeconds);
    Random random(kNoiseSeed);

    float amplitude[kHarmonics];
    float phase[kHarmonics];
    for (int k = 0; k < kHarmonics; ++k) {
        // The odd boost nearly levels neighbours: harmonic 2 gets 0.7 * 0.55 = 0.39, about the
        // same as harmonic 3.
        const int harmonic = k + 1;
        // Odd harmonics a little stronger, as in a pulse train; random phases keep the crest low.
        amplitude[k] = std::pow(static_cast<float>(harmonic), -0.85f) * (harmonic % 2 == 1 ? 1.0f : 0.7f);
        phase[k] = random.Range(0.0f, kTwoPi);
    }
    // Drawn from the same generator after the phases, so changing the number of harmonics changes
    // the noise too.
    Signal rasp = WhiteNoise(count, random);
    LowPassLooped(rasp, 0.6f);

    Signal tone(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = TimeAt(i);
        float value = 0.35f * std::sin(kTwoPi * kLopeHz * t);
        for (int k = 0; k < kHarmonics; ++k) {
            value += amplitude[k] * std::sin(kTwoPi * kEngineFundamentalHz * static_cast<float>(k + 1) * t + phase[k]);
        }
        // Runs from 0 to 1 once per fundamental cycle. Squaring it below narrows the bursts of
        // rasp: the halfway value 0.5 counts as 0.25.
        const float firing = 0.5f + 0.5f * std::sin(kTwoPi * kEngineFundamentalHz * t);
        value += 0.6f * firing * firing * rasp[static_cast<std::size_t>(i)];
        tone[static_cast<std::size_t>(i)] = value * (1.0f + 0.12f * std::sin(kTwoPi * kSwellHz * t));
    }
    // No edge fade here: it would cut a dip into the sound at each repeat.
    return ToPcm16(tone);
}

Pcm16 SynthesiseCrash() {
    struct Partial {
        float hz, amplitude, decaySeconds;
    };
    // Higher partials die sooner: after 0.25 s the 420 Hz one is still at 0.18, the 3410 Hz one
    // below 0.01.
    constexpr Partial kRinging[] = {
        {420.0f, 0.5f, 0.25f}, {1130.0f, 0.4f, 0.18f}, {1790.0f, 0.3f, 0.14f}, {2630.0f, 0.2f, 0.1f}, {3410.0f, 0.15f, 0.08f},
    };
    const int count = SampleCount(kCrashSeconds);
    Random random(kNoiseSeed + 1);
    const Signal thud = FallingSine(count, 120.0f, 50.0f, 0.08f);
    Signal burst = WhiteNoise(count, random);
    LowPass(burst, 0.35f);

    Signal crash(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = TimeAt(i);
        const auto at = static_cast<std::size_t>(i);
        float value = 1.0f * thud[at] * Decay(t, 0.15f) + 0.9f * burst[at] * Decay(t, 0.07f);
        for (const Partial& partial : kRinging) {
            value += partial.amplitude * std::sin(kTwoPi * partial.hz * t) * Decay(t, partial.decaySeconds);
        }
        crash[at] = value;
    }
    // The noise starts at full strength, so the fade-in prevents a click yet is short enough to
    // keep the impact sharp. Fading before the conversion means the peak is measured on what is
    // heard.
    FadeEdges(crash, 0.003f, 0.03f);
    return ToPcm16(crash);
}

Pcm16 SynthesiseExplosion() {
    const int count = SampleCount(kExplosionSeconds);
    Random random(kNoiseSeed + 2);
    const Signal boom = FallingSine(count, 70.0f, 30.0f, 0.15f);
    const Signal crack = WhiteNoise(count, random);
    Signal rumble = WhiteNoise(count, random);
    // Two passes in series cut off more steeply than one, at roughly 214 Hz and 740 Hz. They leave
    // little of the noise's level, hence the weight of 12 in the mix.
    LowPass(rumble, 0.97f);
    LowPass(rumble, 0.9f);

    Signal explosion(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = TimeAt(i);
        const auto at = static_cast<std::size_t>(i);
        // Holds the rumble back at the start so the crack leads: 0 at first, 0.63 after 10 ms and
        // 0.95 after 30 ms.
        const float swell = 1.0f - Decay(t, 0.01f);
        explosion[at] = 1.0f * boom[at] * Decay(t, 0.5f) + 0.6f * crack[at] * Decay(t, 0.03f) +
                        12.0f * rumble[at] * swell * Decay(t, 0.7f);
    }
    FadeEdges(explosion, 0.002f, 0.05f);
    return ToPcm16(explosion);
}

}  // namespace engine
