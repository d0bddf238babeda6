#pragma once
// Records every raise of an event while it lives.

#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"

namespace testing_support {

/// Collects every payload `event` delivers, in order. Make it a local of the test body: it
/// unsubscribes when it goes, before the scene is torn down.
template <class... Args>
class Recorder {
public:
    explicit Recorder(engine::Event<Args...>& event) : _event(event) {
        _event.template Subscribe<&Recorder::Record>(this);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() { _event.template Unsubscribe<&Recorder::Record>(this); }

    std::vector<std::tuple<std::decay_t<Args>...>> calls;

private:
    void Record(Args... args) { calls.emplace_back(args...); }

    engine::Event<Args...>& _event;
};

}  // namespace testing_support
