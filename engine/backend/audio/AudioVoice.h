#pragma once
// One OpenAL source playing for one engine::AudioSource: it starts the source's sound, mirrors its
// pitch, volume and place every frame, and fades out briefly when let go, since stopping a tone
// mid-wave clicks. Needs a current OpenAL context for its whole life.

#include "engine/backend/audio/SoundBank.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class AudioSource;

/// Engine space (left-handed, z forward) to OpenAL's (right-handed, z backward).
[[nodiscard]] inline Vector3 ToOpenAlSpace(const Vector3& engine) { return {engine.x, engine.y, -engine.z}; }

class AudioVoice {
public:
    AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;
    ~AudioVoice();

    /// Neither playing nor fading: free to take another source.
    [[nodiscard]] bool IsFree() const { return _phase == Phase::Free; }
    /// Playing for `source` (and not fading out).
    [[nodiscard]] bool Follows(const AudioSource& source) const;

    /// Plays `buffer` for `source` from the source's playback position.
    void Start(AudioSource& source, SoundBank::BufferId buffer);
    /// Mirrors the source: pitch (0 pauses), volume, world position; a non-looping source that
    /// rewound (played again) starts over.
    void Follow(const AudioSource& source);
    /// Lets the source go: the voice fades out over a few milliseconds and then becomes free.
    void Release();
    /// Advances a fade by `unscaledDt` seconds; frees the voice once the device has nothing left to play.
    void Advance(float unscaledDt);

    /// What the device was told, for checks: the source's pitch and whether it is audible now.
    [[nodiscard]] float DevicePitch() const;
    [[nodiscard]] bool DeviceIsPlaying() const;

private:
    enum class Phase { Free, Following, Releasing };

    void Stop();

    unsigned int _source = 0;  ///< the OpenAL source name
    Phase _phase = Phase::Free;
    Ref<AudioSource> _followed;
    float _volume = 0.0f;
    float _lastPosition = 0.0f;
};

}  // namespace engine
