#pragma once
// The backends walk every component of every object each frame (to draw, to play sounds). A
// dynamic_cast that misses climbs the class tree comparing type names, and nearly every look is a
// miss; the kinds the walks look for are final classes, so one comparison of the dynamic type
// gives the same answer for a fraction of the cost.

#include <type_traits>
#include <typeinfo>

#include "engine/scene/Component.h"

namespace engine::backend {

/// `component` as a T when it is exactly one, else nullptr (what dynamic_cast says for a final T).
template <class T>
    requires std::is_final_v<T> && std::is_base_of_v<Component, T>
[[nodiscard]] T* ExactComponent(Component* component) {
    return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
}

template <class T>
    requires std::is_final_v<T> && std::is_base_of_v<Component, T>
[[nodiscard]] const T* ExactComponent(const Component* component) {
    return typeid(*component) == typeid(T) ? static_cast<const T*>(component) : nullptr;
}

}  // namespace engine::backend
