#pragma once
// The game's sound: each frame it plays what the scene's engine::AudioSource components say is
// playing, at their pitch, volume and place, heard from the camera. The sounds themselves are
// synthesised when the output opens (SoundBank). Without a sound device everything still runs,
// silently, after a one-line warning.
//
// Muting follows the player's stored choice (MuteSetting in the scene's Prefs): a change made
// here (a key) is written there, and a change written there (the mute button) is heard here.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/audio/AudioDevice.h"
#include "engine/backend/audio/AudioVoice.h"
#include "engine/backend/audio/SoundBank.h"

namespace engine {

class AudioSource;
class Camera;
class Scene;

class AudioOutput {
public:
    /// Opens the default sound output, or `deviceName`. `muted` holds until an Update finds the
    /// scene's store, whose remembered choice then rules. `warnings` must outlive the output:
    /// sounds the game asks for that the bank lacks are reported there, once per clip name.
    static std::unique_ptr<AudioOutput> Open(std::ostream& warnings, bool muted, const char* deviceName = nullptr);

    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    /// Once a frame, after the scene stepped; `unscaledDt` in real seconds paces the fade-outs.
    void Update(Scene& scene, float unscaledDt);

    void SetMuted(bool muted);
    [[nodiscard]] bool Muted() const { return _muted; }
    /// Silent or not without touching the player's choice: a paused game's sounds hold still.
    void SetSilenced(bool silenced);
    /// False when no sound device could be opened at all: the output then only keeps the choice.
    [[nodiscard]] bool HasDevice() const { return _device != nullptr; }

    /// The voice playing `source` now, or nullptr; for checks of what the device is told.
    [[nodiscard]] const AudioVoice* VoiceFor(const AudioSource& source) const;

private:
    /// How many sounds play at once at most; later ones wait for a voice to come free.
    static constexpr std::size_t kVoices = 24;

    AudioOutput(std::ostream& warnings, bool muted, std::unique_ptr<AudioDevice> device);

    void FollowStoredChoice(const Scene& scene);
    void ApplyMuted(bool muted);
    [[nodiscard]] static const Camera* ListeningCamera(Scene& scene);
    void PlaceListener() const;
    void FollowSources();
    void StartVoice(AudioSource& source);
    [[nodiscard]] bool WarnedAbout(const std::string& clipName) const;

    std::ostream& _warnings;
    bool _muted;
    bool _mutedHere = false;  ///< changed by SetMuted since the store was last written
    bool _silenced = false;
    std::unique_ptr<AudioDevice> _device;
    std::unique_ptr<SoundBank> _bank;
    std::vector<std::unique_ptr<AudioVoice>> _voices;
    // Filled anew every frame; kept to reuse its storage.
    std::vector<AudioSource*> _playing;
    const Camera* _listener = nullptr;
    std::vector<std::string> _unknownClips;
};

}  // namespace engine
