#pragma once
// Follows one event from outside and writes an "event" record to the trace each time it is
// raised: the event's name, then its payload as fields. It counts the raises too.

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "app/TraceWriter.h"
#include "engine/core/Event.h"

namespace app {

class EventTapBase {
public:
    virtual ~EventTapBase() = default;

    /// The event as the trace names it, e.g. "GameEvents.OnLevelStarted".
    [[nodiscard]] std::string_view Name() const { return _name; }
    [[nodiscard]] std::int64_t TimesRaised() const { return _timesRaised; }

protected:
    explicit EventTapBase(std::string_view name) : _name(name) {}

    void CountRaise() { ++_timesRaised; }

private:
    std::string_view _name;
    std::int64_t _timesRaised = 0;
};

template <class... Args>
class EventTap final : public EventTapBase {
public:
    /// Adds the payload's fields to the open record; null for an event without payload.
    using PayloadWriter = void (*)(TraceWriter&, Args...);

    /// `event` must outlive the tap (a static event, or one whose owner outlives it).
    EventTap(engine::Event<Args...>& event, std::string_view name, TraceWriter& trace,
             std::type_identity_t<PayloadWriter> payload)
        : EventTapBase(name), _event(event), _trace(trace), _payload(payload) {
        _event.template Subscribe<&EventTap::Raised>(this);
    }
    EventTap(const EventTap&) = delete;
    EventTap& operator=(const EventTap&) = delete;
    ~EventTap() override { _event.template Unsubscribe<&EventTap::Raised>(this); }

private:
    void Raised(Args... args) {
        CountRaise();
        _trace.Begin("event").Field("name", Name());
        if (_payload) _payload(_trace, args...);
        _trace.End();
    }

    engine::Event<Args...>& _event;
    TraceWriter& _trace;
    PayloadWriter _payload;
};

}  // namespace app
