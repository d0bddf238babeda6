#pragma once
// The sound switch on a button: a click flips the stored mute choice (MuteSetting), and the
// label shows the choice in force, also when it changed elsewhere (a key press in the window).
// It needs nothing but the store the scene provides, so it works alike in headless runs; the
// audio backend follows the stored choice.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/store/Prefs.h"

namespace engine {

class Button;
class Text;

class MuteButton final : public Component {
public:
    struct Labels {
        std::string soundOn;   ///< shown while sound plays, e.g. "SOUND ON"
        std::string soundOff;  ///< shown while muted
    };

    /// `label` is usually a child of the button's object; it is rewritten whenever the choice shows.
    void SetLabel(Text& label, Labels labels);

protected:
    /// Follows the Button on the same object and the store's writes while switched on.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Button_OnClick();
    void Prefs_OnWritten(const std::string& key, const PrefValue& value);
    void ShowChoice(bool muted);

    Ref<Text> _label;
    Labels _labels;
    Ref<Button> _button;
    Prefs* _prefs = nullptr;  ///< a scene service: it outlives every component
};

}  // namespace engine
