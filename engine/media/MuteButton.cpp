/*
 * A click only writes the flipped choice to the store; the label follows in Prefs_OnWritten, so a
 * change made elsewhere takes the same path. OnEnable connects to the button and the store, and
 * OnDisable disconnects from both.
 */
#include "engine/media/MuteButton.h"

#include "engine/media/MuteSetting.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

void MuteButton::SetLabel(Text& label, Labels labels) {
    _label = label;
    _labels = std::move(labels);
    // While the component is off _prefs is null, so the label shows sound on until OnEnable reads
    // the store.
    ShowChoice(_prefs && MuteSetting::Read(*_prefs));
}

void MuteButton::OnEnable() {
    _button = GetGameObject().GetComponent<Button>();
    if (_button) _button->OnClick.Subscribe<&MuteButton::Button_OnClick>(this);
    // Scenes built without a store (content checks, layout tests) show the default: sound on.
    _prefs = GetScene().FindService<Prefs>();
    if (_prefs) _prefs->OnWritten.Subscribe<&MuteButton::Prefs_OnWritten>(this);
    // Catches up with writes made while the component was not subscribed.
    ShowChoice(_prefs && MuteSetting::Read(*_prefs));
}

void MuteButton::OnDisable() {
    if (_button) _button->OnClick.Unsubscribe<&MuteButton::Button_OnClick>(this);
    if (_prefs) _prefs->OnWritten.Unsubscribe<&MuteButton::Prefs_OnWritten>(this);
    _prefs = nullptr;
}

void MuteButton::Button_OnClick() {
    if (_prefs) MuteSetting::Write(*_prefs, !MuteSetting::Read(*_prefs));
}

void MuteButton::Prefs_OnWritten(const std::string& key, const PrefValue& value) {
    if (key != MuteSetting::KEY) return;
    // A value that is not an int gives null here and shows as sound on.
    const int* muted = std::get_if<int>(&value);
    ShowChoice(muted && *muted != 0);
}

void MuteButton::ShowChoice(bool muted) {
    if (_label) _label->SetText(muted ? _labels.soundOff : _labels.soundOn);
}

}  // namespace engine
