#pragma once
// The screen shown while driving: the input surface of the drive, turning touches into
// finger-down, finger-up, press and drag events, and the carrier of the tutorial overlays.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Authoring.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "game/flow/GUIScreen.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class GameScreen : public GUIScreen,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IDragHandler {
    template <class, class> friend struct engine::Authoring;

public:
    /// Finger down (true) or up (false). Lifting any finger is "up"; so is switching the screen
    /// off while a finger that went down on it is still held, since its release cannot reach a
    /// screen that is off and the hold would otherwise outlive the drive.
    static inline engine::Event<bool> OnActivityChanged;
    /// Each drag notification of a pointer that went down on the screen; read its drag delta.
    static inline engine::Event<const engine::PointerEventData&> OnDragged;
    /// Each pointer down on the screen, after OnActivityChanged(true).
    static inline engine::Event<const engine::PointerEventData&> OnPointerDowned;

    static inline const std::string kHoldMessage{"HOLD TO OVERTAKE"};
    static inline const std::string kReleaseMessage{"RELEASE TO RETURN TO SAFE LANE"};

    /// Any pointer down on the screen: raises OnActivityChanged(true), then OnPointerDowned.
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    /// Raises OnActivityChanged(false).
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    /// Raises OnDragged.
    void OnDrag(const engine::PointerEventData& eventData) override;

protected:
    /// Follows the tutorial and hint events, hides the three overlays, sets the hold message.
    void OnEnable() override;
    /// Stops following the overlay events, and ends a hold still in progress.
    void OnDisable() override;

private:
    void Tutorial_OnOvertakeStarted();
    void Tutorial_OnBeforeOvertake();
    void Tutorial_OnOvertakePause();
    void Tutorial_OnOvertakeResume();
    void Tutorial_OnOvertakeFinished();
    void Tutorial_OnTutorialFinished();
    void OnTutorialActivityChanged(bool show);
    /// Shows or hides the tutorial image's whole object.
    void SetImageShown(bool shown);

    engine::Ref<engine::Image> _image;
    engine::Ref<engine::GameObject> _fingerTutorial;
    engine::Ref<engine::GameObject> _generalTutorial;
    engine::Ref<engine::Text> _tutorialMessage;
    /// Fingers that went down on the screen and have not been lifted while it was shown.
    int _heldPointerCount = 0;
};
