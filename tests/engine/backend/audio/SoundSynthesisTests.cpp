/*
 * Checks the synthesised sounds as plain sample buffers, with no audio device. Small measuring
 * helpers turn a buffer into loudness, peak, the power at one frequency or the jump between two
 * samples, and the tests hold these against limits. One test covers length and level for the three
 * sounds; the other two look at the engine loop, first at the seam where it repeats and then at
 * its spectrum.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/backend/audio/SoundSynthesis.h"

using namespace engine;

namespace {

// The largest positive 16-bit sample. The negative side reaches one further, so a sample of -32768
// measures slightly above 1.
constexpr double kFullScale = 32767.0;

// Root of the mean square, as a fraction of full scale. The buffer must not be empty, as the sum
// is divided by its size.
double Rms(const Pcm16& pcm) {
    double sum = 0.0;
    for (std::int16_t sample : pcm) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(pcm.size())) / kFullScale;
}

double Peak(const Pcm16& pcm) {
    int peak = 0;
    for (std::int16_t sample : pcm) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak / kFullScale;
}

/// Power of the `hz` component (Goertzel), relative units.
double PowerAt(const Pcm16& pcm, double hz) {
    // Two running values are enough to measure one frequency without a full transform. The result
    // grows with the length of the buffer, so powers are comparable only between equally long
    // ones.
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kSynthesisSampleRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (std::int16_t sample : pcm) {
        const double current = sample / kFullScale + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

// Widened to int before subtracting, since two 16-bit samples can lie up to 65535 apart.
int Step(const Pcm16& pcm, std::size_t from, std::size_t to) {
    return std::abs(static_cast<int>(pcm[to]) - static_cast<int>(pcm[from]));
}

TEST(SoundSynthesisTest, EverySoundIsClearlyAudibleAndStaysBelowFullScale) {
    struct Case {
        std::string name;
        Pcm16 pcm;
        float seconds;
        bool oneShot;
    };
    const Case cases[] = {
        {"engine loop", SynthesiseEngineLoop(), kEngineLoopSeconds, false},
        {"crash", SynthesiseCrash(), kCrashSeconds, true},
        {"explosion", SynthesiseExplosion(), kExplosionSeconds, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked first and fatally, because the measurements below divide by the size and read
        // the first and last sample.
        ASSERT_EQ(c.pcm.size(), static_cast<std::size_t>(std::lround(c.seconds * kSynthesisSampleRate)));
        EXPECT_GT(Rms(c.pcm), 0.05);
        EXPECT_GT(Peak(c.pcm), 0.8) << "normalised to just below full scale";
        EXPECT_LT(Peak(c.pcm), 0.95) << "headroom for the mixer";
        // The engine loop is left out: it repeats without a pause, so its ends must meet each
        // other, not silence. The limit of 0.01 allows sample values up to 327.
        if (c.oneShot) {
            // A one-shot that starts or stops away from silence clicks.
            EXPECT_LT(std::abs(c.pcm.front()) / kFullScale, 0.01);
            EXPECT_LT(std::abs(c.pcm.back()) / kFullScale, 0.01);
        }
    }
}

TEST(SoundSynthesisTest, EngineLoopRunsIntoItsOwnStartAsSmoothlyAsAnywhereWithin) {
    const Pcm16 pcm = SynthesiseEngineLoop();
    double meanStep = 0.0;
    int largestStep = 0;
    for (std::size_t i = 1; i < pcm.size(); ++i) {
        meanStep += Step(pcm, i - 1, i);
        largestStep = std::max(largestStep, Step(pcm, i - 1, i));
    }
    meanStep /= static_cast<double>(pcm.size() - 1);
    // From the last sample to the first, the step a listener hears on each repeat. It is judged
    // against the mean of the size - 1 steps inside.
    const int seam = Step(pcm, pcm.size() - 1, 0);
    EXPECT_LT(seam, 3.0 * meanStep) << "largest step within: " << largestStep;
}

TEST(SoundSynthesisTest, EngineToneCarriesItsNoteWithADozenStrongHarmonics) {
    const Pcm16 pcm = SynthesiseEngineLoop();
    double strongest = 0.0;
    double harmonics[12];
    for (int k = 0; k < 12; ++k) {
        harmonics[k] = PowerAt(pcm, kEngineFundamentalHz * (k + 1));
        strongest = std::max(strongest, harmonics[k]);
    }
    // Exact comparison is right here, as strongest is a copy of one of the array's values.
    EXPECT_EQ(strongest, harmonics[0]) << "the fundamental names the note the pitch moves";
    for (int k = 0; k < 12; ++k) {
        // These are powers, hence the factor 10: -30 dB means at least a thousandth of the
        // strongest harmonic. The check between harmonics below asks for a tenth, or 10 dB.
        EXPECT_GT(10.0 * std::log10(harmonics[k] / strongest), -30.0) << "harmonic " << k + 1;
        // Halfway between two harmonics there is only the rasp: far below the harmonics.
        const double between = PowerAt(pcm, kEngineFundamentalHz * (k + 1.5));
        EXPECT_LT(between, harmonics[k] / 10.0) << "between harmonics " << k + 1 << " and " << k + 2;
    }
}

}  // namespace
