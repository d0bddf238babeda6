/*
 * Keeps the balance as one integer preference; each write is stored first and then announced, even
 * when the value is unchanged.
 */
#include "game/progression/SoftCurrency.h"

#include "engine/store/Prefs.h"
#include "game/flow/GameEvents.h"
#include "game/flow/PrefsKeys.h"

int SoftCurrency::Balance(const engine::Prefs& prefs) { return prefs.GetInt(PrefsKeys::SOFT_CURRENCY, 0); }

void SoftCurrency::SetBalance(engine::Prefs& prefs, int balance) {
    prefs.SetInt(PrefsKeys::SOFT_CURRENCY, balance);
    GameEvents::OnSoftCurrencyChanged.Raise(balance);
}
