#pragma once
// Weak reference to a scene object or component. It tests false when empty or when the object
// it refers to has been destroyed and freed, or, when made after the object was built, taken
// back by its pool (see Object::Generation). Every presence test in the game goes through it.

#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (!target) return;
        _object = AsObject(target);
        _alive = _object->AliveToken();
        _generation = _object->Generation();
    }
    Ref(T& target) : Ref(&target) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    [[nodiscard]] bool IsAlive() const {
        return _target && !_alive.expired() && (_generation == 0 || _object->Generation() == _generation);
    }
    explicit operator bool() const { return IsAlive(); }

    /// The target, or nullptr when absent.
    [[nodiscard]] T* Get() const { return IsAlive() ? _target : nullptr; }
    T* operator->() const {
        assert(IsAlive() && "dereferencing an absent Ref");
        return _target;
    }
    T& operator*() const {
        assert(IsAlive() && "dereferencing an absent Ref");
        return *_target;
    }

    void Reset() {
        _target = nullptr;
        _object = nullptr;
        _alive.reset();
    }

    /// Two refs are equal when both are absent or both name the same live object.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    static const Object* AsObject(T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return target;
        } else {
            const Object* object = dynamic_cast<const Object*>(target);
            assert(object && "Ref target must be a scene object or component");
            return object;
        }
    }

    T* _target = nullptr;
    const Object* _object = nullptr;
    std::weak_ptr<const void> _alive;
    std::uint32_t _generation = 0;
};

}  // namespace engine
