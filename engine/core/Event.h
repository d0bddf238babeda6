#pragma once
// Multicast event: an ordered list of delegates, each an object plus a member function bound at
// compile time. Two delegates are equal when both object and function match, so unsubscribing
// removes exactly the most recently added equal handler, and virtual handlers dispatch virtually.
// A raise calls the handlers that were subscribed when it began; subscribing or unsubscribing
// during a raise takes effect from the next raise. Raising never allocates: a raise shares the
// current list. The list is copied only when it changes while a raise holds it; otherwise it is
// changed in place and keeps its room, so subscribing and unsubscribing allocate only while the
// list grows beyond the most handlers it has held (it starts with room for a few).

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    /// With room for a few handlers, so the first subscriptions during play allocate nothing.
    Event() : _handlers(std::make_shared<Handlers>()) { _handlers->reserve(kInitialRoom); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <auto Method, class T>
    void Subscribe(T* target) {
        Writable().push_back(Delegate{target, &Invoke<Method, T>});
    }

    template <auto Method, class T>
    void Unsubscribe(T* target) {
        if (IsEmpty()) return;
        const Delegate wanted{target, &Invoke<Method, T>};
        for (std::size_t i = _handlers->size(); i-- > 0;) {
            if ((*_handlers)[i] == wanted) {
                Handlers& handlers = Writable();
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void Raise(Args... args) const {
        if (IsEmpty()) return;
        const std::shared_ptr<const Handlers> snapshot = _handlers;
        for (const Delegate& handler : *snapshot) handler.invoke(handler.target, args...);
    }

    /// Room for `count` handlers in all, for subscribers that come and go during play.
    void Reserve(std::size_t count) { Writable().reserve(count); }

    [[nodiscard]] bool IsEmpty() const { return !_handlers || _handlers->empty(); }
    [[nodiscard]] std::size_t Count() const { return _handlers ? _handlers->size() : 0; }

    /// Drops every handler; for tearing a whole scene down.
    void Clear() { _handlers.reset(); }

private:
    struct Delegate {
        void* target;
        void (*invoke)(void*, Args...);
        friend bool operator==(const Delegate&, const Delegate&) = default;
    };
    using Handlers = std::vector<Delegate>;
    static constexpr std::size_t kInitialRoom = 4;

    template <auto Method, class T>
    static void Invoke(void* target, Args... args) {
        (static_cast<T*>(target)->*Method)(args...);
    }

    /// The list to change: the current one when no raise holds it, else a copy that replaces it.
    Handlers& Writable() {
        if (!_handlers) {
            _handlers = std::make_shared<Handlers>();
        } else if (_handlers.use_count() > 1) {
            _handlers = std::make_shared<Handlers>(*_handlers);
        }
        return *_handlers;
    }

    std::shared_ptr<Handlers> _handlers;
};

}  // namespace engine
