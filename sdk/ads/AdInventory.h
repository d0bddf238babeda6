#pragma once
// The network side of the simulated mediation: which units are prepared, the requests in flight
// and the ads loaded for each unit. A request completes after the load latency and is filled by
// the fill rate (drawn from its own seeded generator, so runs repeat); a loaded ad expires after
// its lifetime unless it is taken for showing first. Each unit holds at most one ad.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Random.h"
#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdsSettings.h"

namespace sdk {

class AdInventory {
public:
    /// Told what Advance found; handlers may call Request or Take again.
    class Listener {
    public:
        virtual void OnAdLoaded(AdFormat format, const std::string& unitId) = 0;
        virtual void OnAdFailed(AdFormat format, const std::string& unitId, std::string_view errorCode) = 0;
        virtual void OnAdExpired(AdFormat format, const std::string& unitId) = 0;

    protected:
        ~Listener() = default;
    };

    enum class RequestResult {
        Started,
        /// A request for the unit is in flight already; its outcome answers this one too.
        AlreadyLoading,
        /// The unit holds a valid ad; nothing new is loaded.
        AlreadyLoaded,
        UnitNotPrepared,
    };

    AdInventory(const AdsSettings& settings, std::uint64_t seed);

    /// Makes the unit requestable for the format; preparing it again changes nothing.
    void Prepare(AdFormat format, const std::string& unitId);
    [[nodiscard]] RequestResult Request(AdFormat format, const std::string& unitId);
    /// Hands the unit's loaded ad over for showing; false when it has none.
    [[nodiscard]] bool Take(AdFormat format, const std::string& unitId);
    /// Lets `seconds` pass: completes due requests and expires old ads, in the order units were prepared.
    void Advance(float seconds, Listener& listener);

private:
    enum class Phase { Idle, Loading, Loaded };
    struct Slot {
        AdFormat format;
        std::string unitId;
        Phase phase = Phase::Idle;
        /// Until the request completes (Loading) or the ad expires (Loaded).
        double remainingSeconds = 0.0;
    };

    [[nodiscard]] Slot* Find(AdFormat format, std::string_view unitId);
    [[nodiscard]] bool DrawFill();

    float _loadSeconds;
    float _fillRate;
    float _lifetimeSeconds;
    engine::Random _random;
    // A deque, so that slots prepared by a listener during Advance leave the others in place.
    std::deque<Slot> _slots;
};

}  // namespace sdk
