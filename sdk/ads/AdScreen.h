#pragma once
// The full-screen ad on screen: a canvas above everything else whose backdrop catches every
// pointer, so nothing reaches the game, a countdown, and a close button ("AdCloseButton") that
// appears once the countdown has run out. The ad closes on that button or, when nobody presses
// it, by itself an end-card time after the ad has played to its end.

#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdsSettings.h"

namespace engine {
class Scene;
}

namespace sdk {

/// What one Advance saw happen.
struct AdScreenStep {
    /// The ad played to its full length in this step (reported once).
    bool reachedEnd = false;
    /// The ad closed in this step; the screen is gone from the scene.
    bool closed = false;
};

class AdScreen {
public:
    static constexpr std::string_view kCloseButtonName = "AdCloseButton";

    /// Builds the screen as the newest top-level canvas of `scene`, so it is drawn and hit first.
    AdScreen(engine::Scene& scene, AdFormat format, const AdFormatSettings& timing, float endCardSeconds);
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;
    /// Takes the screen out of the scene if it is still there.
    ~AdScreen();

    /// Lets `seconds` of real time pass. A close button pressed since the last step closes the ad
    /// before any more of it plays.
    AdScreenStep Advance(float seconds);

private:
    enum class CountdownPhase { UntilClose, UntilReward, Done };

    void CloseButton_OnClick();
    void RefreshCountdown();
    void Close();

    AdFormat _format;
    AdFormatSettings _timing;
    float _endCardSeconds;
    double _elapsedSeconds = 0.0;
    bool _reachedEnd = false;
    bool _closeClicked = false;
    CountdownPhase _shownPhase = CountdownPhase::Done;
    int _shownSeconds = -1;
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Text> _countdown;
    engine::Ref<engine::Button> _closeButton;
};

}  // namespace sdk
