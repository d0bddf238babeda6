/*
 * Mirrors the stored currency balance on a label, reading the store once per enable and then
 * relying on the values the change event carries.
 */
#include "game/progression/GUISoftCurrencyController.h"

#include <string>

#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEvents.h"
#include "game/progression/SoftCurrency.h"

void GUISoftCurrencyController::OnEnable() {
    // The event reports only changes, so one made while this was disabled is picked up here.
    GameEvents_OnSoftCurrencyChanged(SoftCurrency::Balance(GetScene().GetService<engine::Prefs>()));
    GameEvents::OnSoftCurrencyChanged.Subscribe<&GUISoftCurrencyController::GameEvents_OnSoftCurrencyChanged>(this);
}

void GUISoftCurrencyController::OnDisable() {
    GameEvents::OnSoftCurrencyChanged.Unsubscribe<&GUISoftCurrencyController::GameEvents_OnSoftCurrencyChanged>(this);
}

void GUISoftCurrencyController::GameEvents_OnSoftCurrencyChanged(int value) {
    if (_moneyLabel) _moneyLabel->SetText(std::to_string(value));
}
