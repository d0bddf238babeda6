/*
 * Keeps one slot for each prepared pair of format and unit id and moves it from idle through
 * loading to loaded and back. Request only starts the clock; Advance does the waiting, decides
 * whether the request is filled and tells the listener, while Take empties a loaded slot without
 * telling it. A pair has to go through Prepare before Request or Take can find it.
 */
#include "sdk/ads/AdInventory.h"

#include "sdk/ads/AdErrorCodes.h"
#include "sdk/ads/AdTime.h"

namespace sdk {

AdInventory::AdInventory(const AdsSettings& settings, std::uint64_t seed)
    : _loadSeconds(settings.loadSeconds),
      _fillRate(settings.fillRate),
      _lifetimeSeconds(settings.lifetimeSeconds),
      _random(seed) {}

void AdInventory::Prepare(AdFormat format, const std::string& unitId) {
    if (!Find(format, unitId)) _slots.push_back(Slot{format, unitId});
}

AdInventory::RequestResult AdInventory::Request(AdFormat format, const std::string& unitId) {
    Slot* slot = Find(format, unitId);
    if (!slot) return RequestResult::UnitNotPrepared;
    switch (slot->phase) {
        case Phase::Loading:
            return RequestResult::AlreadyLoading;
        case Phase::Loaded:
            return RequestResult::AlreadyLoaded;
        case Phase::Idle:
            break;
    }
    slot->phase = Phase::Loading;
    slot->remainingSeconds = _loadSeconds;
    return RequestResult::Started;
}

bool AdInventory::Take(AdFormat format, const std::string& unitId) {
    Slot* slot = Find(format, unitId);
    if (!slot || slot->phase != Phase::Loaded) return false;
    // The slot is idle again at once, so the unit can be requested anew while the ad it gave up is
    // still on screen.
    slot->phase = Phase::Idle;
    return true;
}

void AdInventory::Advance(float seconds, Listener& listener) {
    // Slots prepared by a listener start on the next Advance.
    const std::size_t count = _slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = _slots[i];
        if (slot.phase == Phase::Idle) continue;
        // A slot makes at most one transition per call and the overshoot is dropped: with a load
        // time of 1 s, a step of 5 s loads the ad and still gives it its full lifetime.
        slot.remainingSeconds -= seconds;
        if (slot.remainingSeconds > kAdTimeTolerance) continue;
        // The slot is settled before the listener runs, so that it may request again at once.
        if (slot.phase == Phase::Loaded) {
            slot.phase = Phase::Idle;
            listener.OnAdExpired(slot.format, slot.unitId);
        } else if (DrawFill()) {
            slot.phase = Phase::Loaded;
            slot.remainingSeconds = _lifetimeSeconds;
            listener.OnAdLoaded(slot.format, slot.unitId);
        } else {
            slot.phase = Phase::Idle;
            listener.OnAdFailed(slot.format, slot.unitId, AdErrorCodes::kNoFill);
        }
    }
}

AdInventory::Slot* AdInventory::Find(AdFormat format, std::string_view unitId) {
    for (Slot& slot : _slots) {
        if (slot.format == format && slot.unitId == unitId) return &slot;
    }
    return nullptr;
}

bool AdInventory::DrawFill() {
    // The certain cases return before the generator is touched, so rates of 0 and 1 use up no
    // random values.
    if (_fillRate >= 1.0f) return true;
    if (_fillRate <= 0.0f) return false;
    return _random.Value() < _fillRate;
}

}  // namespace sdk
