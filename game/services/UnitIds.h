#pragma once
// The ad network's identifiers of the game's three ad units (32 lowercase hex digits each, issued
// by the network). They are settings, so a build for another network account changes content only.

#include <string>

#include "engine/scene/Authoring.h"

namespace Advertising {

class UnitIds {
    template <class, class> friend struct engine::Authoring;

public:
    /// The full-screen ad offered after a normal claim.
    [[nodiscard]] const std::string& INTERSTITIAL_UNIT_ID() const { return _interstitialUnitId; }
    /// The video that triples a reward.
    [[nodiscard]] const std::string& REWARDED_UNIT_ID() const { return _rewardedUnitId; }
    /// Prepared with the SDK only; no banner is ever requested or shown.
    [[nodiscard]] const std::string& BANNER_UNIT_ID() const { return _bannerUnitId; }

private:
    std::string _interstitialUnitId;
    std::string _rewardedUnitId;
    std::string _bannerUnitId;
};

}  // namespace Advertising
