#pragma once
// Multicast event: an ordered list of delegates, each an object plus a member function bound at
// compile time. Two delegates are equal when both object and function match, so unsubscribing
// removes exactly the most recently added equal handler, and virtual handlers dispatch virtually.
// A raise calls the handlers that were subscribed when it began; subscribing or unsubscribing
// during a raise takes effect from the next raise. Raising never allocates: the list is
// copy-on-write and a raise only shares the current version.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <auto Method, class T>
    void Subscribe(T* target) {
        auto next = _handlers ? std::make_shared<Handlers>(*_handlers) : std::make_shared<Handlers>();
        next->push_back(Delegate{target, &Invoke<Method, T>});
        _handlers = std::move(next);
    }

    template <auto Method, class T>
    void Unsubscribe(T* target) {
        if (!_handlers) return;
        const Delegate wanted{target, &Invoke<Method, T>};
        for (std::size_t i = _handlers->size(); i-- > 0;) {
            if ((*_handlers)[i] == wanted) {
                auto next = std::make_shared<Handlers>(*_handlers);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _handlers = next->empty() ? nullptr : std::move(next);
                return;
            }
        }
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const Handlers> snapshot = _handlers;
        if (!snapshot) return;
        for (const Delegate& handler : *snapshot) handler.invoke(handler.target, args...);
    }

    [[nodiscard]] bool IsEmpty() const { return !_handlers; }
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

    template <auto Method, class T>
    static void Invoke(void* target, Args... args) {
        (static_cast<T*>(target)->*Method)(args...);
    }

    std::shared_ptr<const Handlers> _handlers;
};

}  // namespace engine
