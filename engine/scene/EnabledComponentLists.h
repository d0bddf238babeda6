#pragma once
// The switched-on components (enabled, on an active object) of the few kinds that someone visits
// every frame, such as the renderer's meshes and cameras, kept as they switch on and off so that
// nobody walks the whole scene to find them. A kind is kept from the first time it is asked for;
// each list is in the order its components were attached, whatever order they switched on in.

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ExactComponent.h"

namespace engine {

/// The switched-on components of one kind.
class EnabledList {
public:
    virtual ~EnabledList() = default;
    [[nodiscard]] virtual bool Holds(const Component& component) const = 0;
    /// Adds or removes a component this list holds.
    virtual void Switch(Component& component, bool on) = 0;

protected:
    [[nodiscard]] static bool AttachedEarlier(const Component* a, const Component* b) {
        return a->_attachOrder < b->_attachOrder;
    }
};

template <class T>
    requires std::is_final_v<T> && std::is_base_of_v<Component, T>
class EnabledListOf final : public EnabledList {
public:
    [[nodiscard]] const std::vector<T*>& Members() const { return _members; }

    [[nodiscard]] bool Holds(const Component& component) const override {
        return ExactComponent<T>(&component) != nullptr;
    }

    void Switch(Component& component, bool on) override {
        T* member = static_cast<T*>(&component);
        const auto at = std::lower_bound(_members.begin(), _members.end(), member, AttachedEarlier);
        const bool listed = at != _members.end() && *at == member;
        if (on && !listed) {
            _members.insert(at, member);
        } else if (!on && listed) {
            _members.erase(at);
        }
    }

private:
    std::vector<T*> _members;
};

class EnabledComponentLists {
public:
    /// The list kept for T, or nullptr while nobody has asked for it.
    template <class T>
    [[nodiscard]] const std::vector<T*>* Find() const {
        for (const std::unique_ptr<EnabledList>& list : _lists) {
            if (const auto* kept = dynamic_cast<const EnabledListOf<T>*>(list.get())) return &kept->Members();
        }
        return nullptr;
    }

    /// Starts keeping T's list, empty: the caller switches on the components already on.
    template <class T>
    EnabledListOf<T>& Keep() {
        auto list = std::make_unique<EnabledListOf<T>>();
        EnabledListOf<T>& kept = *list;
        _lists.push_back(std::move(list));
        return kept;
    }

    /// Follows a component the scene switched on or off.
    void Switched(Component& component, bool on) {
        for (const std::unique_ptr<EnabledList>& list : _lists) {
            if (list->Holds(component)) list->Switch(component, on);
        }
    }

private:
    std::vector<std::unique_ptr<EnabledList>> _lists;
};

}  // namespace engine
