#pragma once
// The combo announcer of the game screen: "OVERTAKE X<combo>" animates in on the first overtake,
// bounces on every further one and fades out when a crash breaks the combo.

#include <array>
#include <string_view>

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class PlayerComboController;

class GUIAnnouncerController : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    static constexpr std::string_view kResetTrigger = "Reset";
    static constexpr std::string_view kSpawnTrigger = "Spawn";
    static constexpr std::string_view kBounceTrigger = "Bounce";
    static constexpr std::string_view kFadeTrigger = "Fade";
    /// What the authored controller must define.
    static constexpr std::array kTriggers{kResetTrigger, kSpawnTrigger, kBounceTrigger, kFadeTrigger};
    /// The label's text before the combo count.
    static constexpr std::string_view kComboPrefix = "OVERTAKE X";

protected:
    /// Resets the announcement and follows the combo of the current player controller.
    void OnEnable() override;
    void OnDisable() override;

private:
    void _playerComboController_OnCurrentComboChanged(int combo);
    void SetTrigger(std::string_view trigger);

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Text> _comboLabel;
    /// The announcement is on screen.
    bool _isComboActive = false;
    engine::Ref<PlayerComboController> _playerComboController;
};
