/*
 * Steps a scene in fixed frames and checks when a source plays, where it stands in its clip and
 * what switching it off does. The fixture builds sources that share one clip and pitch, so the
 * tests differ in looping and in the order of Play, SetActive and SetEnabled.
 */
#include <gtest/gtest.h>

#include "engine/media/AudioSource.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kAudioFrame = 0.05f;

class AudioSourceTest : public ::testing::Test {
protected:
    // At pitch 2 the 1 s clip is through after 0.5 s of real time, or 10 frames; the checks after
    // 5 and 11 frames lie on either side of that.
    AudioSource& AddSource(bool looping) {
        AudioSource& source = scene.CreateObject("Engine").AddComponent<AudioSource>();
        source.SetClip({"engine_loop", 1.0f});
        source.SetLooping(looping);
        source.SetPitch(2.0f);
        return source;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.Step(kAudioFrame);
    }

    Scene scene;
};

TEST_F(AudioSourceTest, PlaybackRunsOnRealTimeTimesPitchEvenWhenTheGameIsFrozen) {
    AudioSource& once = AddSource(false);
    AudioSource& loop = AddSource(true);
    once.Play();
    loop.Play();
    scene.GetTime().SetTimeScale(0.0f);

    Frames(5);  // 0.25 s real
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_NEAR(once.PlaybackPosition(), 0.5f, 1e-4f);

    Frames(6);  // 0.55 s real: 1.1 s of a 1 s clip
    EXPECT_FALSE(once.IsPlaying()) << "a clip that does not loop ends by itself";
    EXPECT_FLOAT_EQ(once.PlaybackPosition(), 0.0f);
    EXPECT_TRUE(loop.IsPlaying());
    // The looping source wraps round: 1.1 s played less one clip length of 1 s.
    EXPECT_NEAR(loop.PlaybackPosition(), 0.1f, 1e-4f);

    loop.Stop();
    EXPECT_FALSE(loop.IsPlaying());
}

TEST_F(AudioSourceTest, PlaysOnlyWhileSwitchedOn) {
    AudioSource& source = AddSource(true);
    source.SetPlayOnAwake(true);
    source.GetGameObject().SetActive(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "Play on a switched-off source is ignored";

    source.GetGameObject().SetActive(true);
    EXPECT_TRUE(source.IsPlaying()) << "play on awake starts it when it is switched on";
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
