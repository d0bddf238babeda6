#pragma once
// Connects the game to the install-attribution SDK: takes the SDK's instance for the game's key
// and connects it on the first frame and again every time the application comes back from the
// background. Analytics mirrors its events through the instance held here.

#include <string>

#include "engine/scene/Authoring.h"
#include "engine/scene/SingletonComponent.h"

namespace sdk {
class AttributionInstance;
}

class AttributionManager : public engine::SingletonComponent<AttributionManager> {
    template <class, class> friend struct engine::Authoring;

public:
    /// Takes the instance for the key from the scene's sdk::AttributionSdk and connects it. With
    /// no key (attribution not configured) it does nothing and the instance stays absent.
    void AttributionConnect();
    /// The application went to the background (true) or came back (false); the application calls
    /// it from its focus notifications. Coming back connects again; going away does nothing.
    void OnApplicationPause(bool paused);

    /// The instance of the latest connect; null before the first one.
    [[nodiscard]] sdk::AttributionInstance* AttributionInstance() const { return _instance; }

protected:
    /// Connects on the first frame.
    void Start() override;

private:
    /// Configuration, never a literal and never logged.
    std::string _apiKey;
    /// Owned by the SDK, which outlives the scene.
    sdk::AttributionInstance* _instance = nullptr;
};
