#pragma once
// Keeps a listener subscribed to one event of whichever scene object it is pointed at now. The
// object may be destroyed at any time; its event goes with it, and nothing is unsubscribed then.

#include "engine/scene/Ref.h"

namespace app {

/// `Event` is the owner's event member (e.g. &Level::OnCurrentStateChanged), `Handler` the
/// listener's member function that receives it.
template <class Owner, auto Event, class Listener, auto Handler>
class FollowedEvent {
public:
    explicit FollowedEvent(Listener& listener) : _listener(listener) {}
    FollowedEvent(const FollowedEvent&) = delete;
    FollowedEvent& operator=(const FollowedEvent&) = delete;
    ~FollowedEvent() { Follow(nullptr); }

    /// Follows `owner`'s event from now on (none for null); true when that is another owner than before.
    bool Follow(Owner* owner) {
        if (_owner == owner) return false;
        if (Owner* previous = _owner.Get()) (previous->*Event).template Unsubscribe<Handler>(&_listener);
        _owner = owner;
        if (owner) (owner->*Event).template Subscribe<Handler>(&_listener);
        return true;
    }

private:
    Listener& _listener;
    engine::Ref<Owner> _owner;
};

}  // namespace app
