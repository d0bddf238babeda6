#pragma once
// The soft currency balance in the persistent store.

namespace engine {
class Prefs;
}

class SoftCurrency {
public:
    SoftCurrency() = delete;

    /// The stored balance ("soft_currency_key"); 0 on a fresh install.
    [[nodiscard]] static int Balance(const engine::Prefs& prefs);
    /// Stores `balance`, then raises GameEvents::OnSoftCurrencyChanged with it.
    static void SetBalance(engine::Prefs& prefs, int balance);
};
