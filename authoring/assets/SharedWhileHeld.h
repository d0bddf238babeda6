#pragma once
// Something costly built when first asked for and shared by whoever holds it; once the last
// holder lets go it is freed, and the next request builds it again.

#include <memory>

namespace authoring {

template <class T>
class SharedWhileHeld {
public:
    /// The one held, or a new one from `build()` (which returns a std::shared_ptr<const T>).
    template <class Build>
    [[nodiscard]] std::shared_ptr<const T> Get(Build&& build) const {
        std::shared_ptr<const T> held = _held.lock();
        if (!held) {
            held = build();
            _held = held;
        }
        return held;
    }

private:
    mutable std::weak_ptr<const T> _held;
};

}  // namespace authoring
