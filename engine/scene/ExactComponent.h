#pragma once
// Component type tests without dynamic_cast where the answer allows. A dynamic_cast that misses
// climbs the class tree comparing type names, and the scene's searches and the backends' walks
// look at far more components that are not the kind asked for than ones that are. One comparison
// of the dynamic type settles it for a final class, and finds an exact hit for any other.

#include <type_traits>
#include <typeinfo>

#include "engine/scene/Component.h"

namespace engine {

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

/// What dynamic_cast<T*>(component) says. A final T is only ever exactly itself; any other
/// component kind is tried for an exact hit first, and a base class or an interface (which no
/// component is exactly) falls back to dynamic_cast.
template <class T>
[[nodiscard]] T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        return ExactComponent<T>(component);
    } else {
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
            if (typeid(*component) == typeid(T)) return static_cast<T*>(component);
        }
        return dynamic_cast<T*>(component);
    }
}

}  // namespace engine
