/*
 * Each frame, matches a fixed pool of OpenAL voices to the scene's playing audio sources and puts
 * the listener at the camera. Update settles the mute choice first, then gathers the playing
 * sources, moves the listener, lets go of voices whose source stopped, and updates or starts the
 * rest, with fades advanced last. The source and camera pointers it gathers are raw and are
 * refreshed by the next Update that has a device. Muting goes through the listener's gain, so
 * voices run on underneath it.
 */
#include "engine/backend/audio/AudioOutput.h"

#include <AL/al.h>

#include <algorithm>
#include <ostream>

#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/MuteSetting.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"

namespace engine {

std::unique_ptr<AudioOutput> AudioOutput::Open(std::ostream& warnings, bool muted, const char* deviceName) {
    return std::unique_ptr<AudioOutput>(new AudioOutput(warnings, muted, AudioDevice::Open(warnings, deviceName)));
}

AudioOutput::AudioOutput(std::ostream& warnings, bool muted, std::unique_ptr<AudioDevice> device)
    : _warnings(warnings), _muted(muted), _device(std::move(device)) {
    // With no device the bank stays null and the voice list empty, so Update must return before
    // FollowSources, while VoiceFor simply finds nothing.
    if (!_device) return;
    _bank = std::make_unique<SoundBank>();
    _voices.reserve(kVoices);
    for (std::size_t i = 0; i < kVoices; ++i) _voices.push_back(std::make_unique<AudioVoice>());
    // Sources carry no velocity, and a pitch bend from the traffic would fight the engine's own.
    alDopplerFactor(0.0f);
    // Gain is full up to a voice's reference distance and falls inversely after it: with a
    // reference of 12, a source 24 away plays at 12 / 24 = 0.5.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    ApplyMuted(_muted);
}

AudioOutput::~AudioOutput() {
    // Voices and buffers go before the device's context.
    _voices.clear();
    // The voices must be gone by now, because OpenAL refuses to delete a buffer still attached to
    // a source. The device is a member, so it outlives this body.
    _bank.reset();
}

void AudioOutput::SetMuted(bool muted) {
    // Without this return, setting the same value would mark a local change, and the next Update
    // would overwrite a newer stored choice.
    if (muted == _muted) return;
    ApplyMuted(muted);
    _mutedHere = true;
}

void AudioOutput::SetSilenced(bool silenced) {
    // The player's choice is reapplied unchanged and _mutedHere is left alone, so silencing never
    // reaches the store.
    _silenced = silenced;
    ApplyMuted(_muted);
}

void AudioOutput::ApplyMuted(bool muted) {
    _muted = muted;
    if (_device) alListenerf(AL_GAIN, muted || _silenced ? 0.0f : 1.0f);
}

void AudioOutput::Update(Scene& scene, float unscaledDt) {
    // Runs before the device check so that the choice stays in step with the store on a machine
    // without sound.
    FollowStoredChoice(scene);
    if (!_device) return;

    // A source stops when it is switched off, so the scene's enabled ones hold every playing one.
    _playing.clear();
    for (AudioSource* source : scene.EnabledComponents<AudioSource>()) {
        if (source->IsPlaying()) _playing.push_back(source);
    }
    _listener = ListeningCamera(scene);
    PlaceListener();
    FollowSources();
    // Comes after FollowSources, so a voice released this frame takes its first fade step at once.
    // One that becomes free here can be taken next frame.
    for (const auto& voice : _voices) voice->Advance(unscaledDt);
}

void AudioOutput::FollowStoredChoice(const Scene& scene) {
    Prefs* prefs = scene.FindService<Prefs>();
    // A pending local change keeps its flag here and is written by the first Update that finds a
    // store.
    if (!prefs) return;
    // A local change wins over the stored value for this frame; reading first would undo the key
    // press before it was saved.
    if (_mutedHere) {
        MuteSetting::Write(*prefs, _muted);
        _mutedHere = false;
        return;
    }
    // A single-row read of a prepared statement: far below the frame budget, and it needs no
    // subscription that would tie this output's life to the store's.
    const bool stored = MuteSetting::Read(*prefs);
    if (stored != _muted) ApplyMuted(stored);
}

const Camera* AudioOutput::ListeningCamera(Scene& scene) {
    // The camera drawn last is the one the player looks through.
    const Camera* listener = nullptr;
    for (const Camera* camera : scene.EnabledComponents<Camera>()) {
        // The strict comparison keeps the first camera found when depths are equal.
        if (!listener || camera->Depth() > listener->Depth()) listener = camera;
    }
    return listener;
}

void AudioOutput::PlaceListener() const {
    // Without an enabled camera the listener keeps its last pose.
    if (!_listener) return;
    const Transform& pose = _listener->GetTransform();
    const Vector3 position = ToOpenAlSpace(pose.Position());
    const Vector3 forward = ToOpenAlSpace(pose.Forward());
    const Vector3 up = ToOpenAlSpace(pose.Up());
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioOutput::FollowSources() {
    for (const auto& voice : _voices) {
        // A fading voice is not free and follows nothing, so it reaches Release again, which
        // leaves its fade running.
        if (voice->IsFree()) continue;
        const bool stillPlaying = std::any_of(_playing.begin(), _playing.end(),
                                              [&voice](const AudioSource* source) { return voice->Follows(*source); });
        if (!stillPlaying) voice->Release();
    }
    for (AudioSource* source : _playing) {
        // Fading voices don't match, so a source that restarts during its own fade-out gets a
        // second voice while the first dies away.
        const auto voice = std::find_if(_voices.begin(), _voices.end(),
                                        [source](const auto& candidate) { return candidate->Follows(*source); });
        if (voice != _voices.end()) {
            (*voice)->Follow(*source);
        } else {
            StartVoice(*source);
        }
    }
}

void AudioOutput::StartVoice(AudioSource& source) {
    const SoundBank::BufferId buffer = _bank->Find(source.Clip().name);
    if (!buffer) {
        // A source without a buffer gets no voice and comes back here each frame it plays; the
        // list of names keeps that to one warning.
        if (!WarnedAbout(source.Clip().name)) {
            _warnings << "audio: no sound for the clip \"" << source.Clip().name << "\" on \""
                      << source.GetGameObject().Name() << "\"; it stays silent (the game synthesises "
                      << "\"engine_loop\", \"crash\" and \"explosion\")\n";
            _unknownClips.push_back(source.Clip().name);
        }
        return;
    }
    const auto voice = std::find_if(_voices.begin(), _voices.end(), [](const auto& candidate) { return candidate->IsFree(); });
    // With no voice free nothing is queued: FollowSources tries again next frame, and Start then
    // joins the sound at its current playback position.
    if (voice != _voices.end()) (*voice)->Start(source, buffer);
}

bool AudioOutput::WarnedAbout(const std::string& clipName) const {
    return std::find(_unknownClips.begin(), _unknownClips.end(), clipName) != _unknownClips.end();
}

const AudioVoice* AudioOutput::VoiceFor(const AudioSource& source) const {
    for (const auto& voice : _voices) {
        if (voice->Follows(source)) return voice.get();
    }
    return nullptr;
}

}  // namespace engine
