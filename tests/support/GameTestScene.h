#pragma once
// A scene for game tests: a persistent store in a fresh temporary directory and the remote
// settings service, both provided to the scene, and helpers to run whole frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "sdk/remote/RemoteSettingsService.h"
#include "support/TemporaryDirectory.h"

namespace testing_support {

class GameTestScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit GameTestScene(std::uint64_t seed = 1) : _prefs(engine::Prefs::Open(StoreFile())) {
        _scene = std::make_unique<engine::Scene>(seed);
        _scene->ProvideService(*_prefs);
        _scene->ProvideService(_remoteSettings);
    }

    [[nodiscard]] engine::Scene& Scene() { return *_scene; }
    [[nodiscard]] engine::Prefs& Prefs() { return *_prefs; }
    /// The store's file, for reading what has been committed (support/CommittedPrefs.h).
    [[nodiscard]] std::filesystem::path StoreFile() const { return _directory.Path() / "prefs.db"; }
    [[nodiscard]] sdk::RemoteSettingsService& RemoteSettings() { return _remoteSettings; }

    /// Runs `frames` frames of `dt` real seconds (each delivers the input queued before it).
    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) _scene->Step(dt);
    }
    /// Runs frames until `done()` holds or `maxFrames` have run; true when it held.
    template <class Predicate>
    bool StepUntil(Predicate done, int maxFrames = 6000, float dt = kFrame) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step(1, dt);
        }
        return done();
    }

    /// Tears the scene down now (every OnDisable and OnDestroy runs).
    void TearDown() { _scene.reset(); }

private:
    TemporaryDirectory _directory;
    std::unique_ptr<engine::Prefs> _prefs;
    sdk::RemoteSettingsService _remoteSettings;
    std::unique_ptr<engine::Scene> _scene;
};

}  // namespace testing_support
