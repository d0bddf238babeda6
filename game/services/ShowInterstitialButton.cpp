/*
 * Forwards a press to the shared advertising manager; _unitIds must be set by then.
 */
#include "game/services/ShowInterstitialButton.h"

#include "game/services/AdvertisingManager.h"
#include "game/services/UnitIds.h"

void ShowInterstitialButton::Click() {
    Advertising::AdvertisingManager::Instance().ShowInterstitial(_unitIds->INTERSTITIAL_UNIT_ID());
}
