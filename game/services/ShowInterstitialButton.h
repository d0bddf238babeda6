#pragma once
// Diagnostic button: asks for the interstitial on a press, to check the ad set-up on a device.

#include <memory>

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"

namespace Advertising {
class UnitIds;
}

class ShowInterstitialButton : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    /// Bound to the button's press: AdvertisingManager::ShowInterstitial with the interstitial unit.
    void Click();

private:
    std::shared_ptr<const Advertising::UnitIds> _unitIds;
};
