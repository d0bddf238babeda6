/*
 * Fills the fields of the advertising classes for tests: one specialisation builds a set of unit
 * ids, the other hands such a set to a manager.
 */
#pragma once
// Ad unit identifiers and the advertising manager for game tests.

#include <memory>
#include <string>
#include <utility>

#include "game/services/AdvertisingManager.h"
#include "game/services/UnitIds.h"
#include "support/SharedAuthoring.h"

template <>
struct engine::Authoring<Advertising::UnitIds, testing_support::SharedBuilderTag> {
    // Filled through a mutable pointer but returned as pointer to const, so the ids are fixed once
    // a test has them.
    static std::shared_ptr<const Advertising::UnitIds> Make(std::string interstitial, std::string rewarded,
                                                            std::string banner) {
        auto ids = std::make_shared<Advertising::UnitIds>();
        ids->_interstitialUnitId = std::move(interstitial);
        ids->_rewardedUnitId = std::move(rewarded);
        ids->_bannerUnitId = std::move(banner);
        return ids;
    }
};

template <>
struct engine::Authoring<Advertising::AdvertisingManager, testing_support::SharedBuilderTag> {
    // Replaces the manager's current set; a test that keeps its own pointer shares the same ids.
    static void UnitIds(Advertising::AdvertisingManager& manager, std::shared_ptr<const Advertising::UnitIds> ids) {
        manager._unitIds = std::move(ids);
    }
};
