/*
 * Runs AudioOutput against a real Scene and reads the result back through the voices, the warning
 * stream and the stored mute setting. A test opens an output, adds sources that are already
 * playing, then drives frames in which the scene steps first and the output updates after it. What
 * a test changes on a source or in the store is checked after the next frame. The warning text is
 * shared by the fixture and the output, so counting its lines shows whether a problem was
 * repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/backend/audio/AudioOutput.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MuteSetting.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "support/TemporaryDirectory.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts line ends, so a last line without a newline would not be counted: one finished warning
// gives 1 and silence gives 0.
int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class AudioOutputTest : public ::testing::Test {
protected:
    // The null output mixes like a real device and is never heard; a caller's own choice stands.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 0); }

    // The source is playing when it is returned, but tests look for its voice only after a Frame,
    // since the output learns of sources in Update.
    AudioSource& AddSource(const std::string& clip, bool looping) {
        AudioSource& source = scene.CreateObject(clip).AddComponent<AudioSource>();
        source.SetClip({clip, 2.0f});
        source.SetLooping(looping);
        source.Play();
        return source;
    }

    // The scene steps before the output looks at it, so the voices follow the state of this frame
    // and not of the one before.
    void Frame(AudioOutput& output) {
        scene.Step(kFrame);
        output.Update(scene, kFrame);
    }

    // Fixture members outlive the locals of a test body, so the scene and the stream are still
    // there when an output opened in the test is destroyed.
    Scene scene;
    std::ostringstream warnings;
};

TEST_F(AudioOutputTest, TheDeviceFollowsEachPlayingSourcesPitchAndAZeroPitchPauses) {
    const auto output = AudioOutput::Open(warnings, false);
    ASSERT_TRUE(output->HasDevice()) << warnings.str();
    AudioSource& engineLoop = AddSource("engine_loop", true);
    AudioSource& explosion = AddSource("explosion", false);

    // The pitches go up and down, so a device that took just the first value, or just rising ones,
    // would fail.
    for (const float pitch : {1.0f, 1.3f, 0.8f, 1.7f}) {
        engineLoop.SetPitch(pitch);
        Frame(*output);
        const AudioVoice* voice = output->VoiceFor(engineLoop);
        ASSERT_NE(voice, nullptr);
        EXPECT_FLOAT_EQ(voice->DevicePitch(), pitch);
        EXPECT_TRUE(voice->DeviceIsPlaying());
    }
    ASSERT_NE(output->VoiceFor(explosion), nullptr) << "each source has a voice of its own";
    EXPECT_FLOAT_EQ(output->VoiceFor(explosion)->DevicePitch(), 1.0f);

    engineLoop.SetPitch(0.0f);
    Frame(*output);
    // The voice is still there at pitch 0, paused and not released; the lookup is dereferenced
    // without a check because of that. Compare Stop below, after which the lookup gives null.
    EXPECT_FALSE(output->VoiceFor(engineLoop)->DeviceIsPlaying()) << "the engine's clock stands still";
    engineLoop.SetPitch(1.2f);
    Frame(*output);
    EXPECT_TRUE(output->VoiceFor(engineLoop)->DeviceIsPlaying());

    engineLoop.Stop();
    Frame(*output);
    EXPECT_EQ(output->VoiceFor(engineLoop), nullptr) << "a stopped source lets its voice go";
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(AudioOutputTest, WithoutADeviceTheGameRunsSilentAfterOneLineOfWarning) {
    // The third argument asks for a device by a name that does not exist. Open still returns an
    // output that can be used, just one without a device.
    const auto output = AudioOutput::Open(warnings, false, "no such sound output");
    EXPECT_FALSE(output->HasDevice());
    AudioSource& engineLoop = AddSource("engine_loop", true);
    AddSource("horn", false);
    for (int frame = 0; frame < 30; ++frame) {
        // The pitch climbs from 1.0 to 1.0 + 29 * 0.02 = 1.58, so there is a change to pass on in
        // each frame and many chances to warn again.
        engineLoop.SetPitch(1.0f + frame * 0.02f);
        Frame(*output);
    }
    output->SetMuted(true);
    Frame(*output);
    EXPECT_TRUE(output->Muted());
    EXPECT_EQ(LineCount(warnings.str()), 1) << warnings.str();
    EXPECT_NE(warnings.str().find("no such sound output"), std::string::npos) << warnings.str();
}

TEST_F(AudioOutputTest, AClipTheBankLacksIsReportedOnceAndStaysSilent) {
    const auto output = AudioOutput::Open(warnings, false);
    // Two sources with one clip name over ten frames give twenty chances to report it; a single
    // line shows that the report is kept per clip, not per source or frame.
    AudioSource& first = AddSource("horn", false);
    AudioSource& second = AddSource("horn", false);
    for (int frame = 0; frame < 10; ++frame) Frame(*output);
    EXPECT_EQ(output->VoiceFor(first), nullptr);
    EXPECT_EQ(output->VoiceFor(second), nullptr);
    EXPECT_EQ(LineCount(warnings.str()), 1) << warnings.str();
    EXPECT_NE(warnings.str().find("\"horn\""), std::string::npos) << warnings.str();
}

TEST_F(AudioOutputTest, TheMuteChoiceIsRememberedInTheStoreAndFollowedFromIt) {
    // Declared first and so destroyed last, after the store that has its file open in this
    // directory.
    const testing_support::TemporaryDirectory directory;
    const auto file = directory.Path() / "prefs.db";
    {
        auto prefs = Prefs::Open(file);
        scene.ProvideService(*prefs);
        const auto output = AudioOutput::Open(warnings, false);
        Frame(*output);
        EXPECT_FALSE(output->Muted()) << "sound is on until the player mutes it";
        EXPECT_FALSE(prefs->HasKey(MuteSetting::KEY)) << "nothing is written before a choice";

        output->SetMuted(true);  // the key in the window
        Frame(*output);
        EXPECT_TRUE(MuteSetting::Read(*prefs));

        // The output last held true, so this shows that a change made in the store wins over the
        // output's own earlier choice.
        MuteSetting::Write(*prefs, false);  // the button on the main screen
        Frame(*output);
        EXPECT_FALSE(output->Muted());

        // Leaves the store at muted. The end of the block then destroys the output and after it
        // the store, so the file is closed before it is opened again.
        output->SetMuted(true);
        Frame(*output);
    }
    auto reopened = Prefs::Open(file);
    scene.ProvideService(*reopened);
    const auto output = AudioOutput::Open(warnings, false);
    Frame(*output);
    EXPECT_TRUE(output->Muted()) << "the next launch starts muted";
}

}  // namespace
