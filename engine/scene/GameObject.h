#pragma once
// A scene object: a name, an active flag, a transform and components in attachment order.
// Objects are owned by their scene; refer to them across frames only through Ref.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ExactComponent.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
class TemplatePool;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] Scene& GetScene() const { return _scene; }
    [[nodiscard]] Transform& GetTransform() const { return *_transform; }

    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const;
    /// Switches the object on or off; components below follow with OnEnable / OnDisable.
    void SetActive(bool active);
    /// Destroy was called on this object or an ancestor; it goes at the end of the frame.
    [[nodiscard]] bool IsDestroyPending() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    /// The first component of type T in attachment order, or nullptr. T may be a base class or
    /// an interface; asking for a final class costs no dynamic_cast (see ExactComponent.h).
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& component : _components) {
            if (T* match = ComponentAs<T>(component.get())) return match;
        }
        return nullptr;
    }

    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : _components) {
            if (T* match = ComponentAs<T>(component.get())) out.push_back(match);
        }
    }

    /// This object, then its descendants depth first; inactive objects are skipped unless asked.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : _transform->Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents<T>(out);
        for (Transform* child : _transform->Children()) {
            child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    /// This object, then its ancestors, nearest first.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->Parent()) {
            if (T* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    [[nodiscard]] GameObject* Parent() const;
    /// The first descendant with this name, depth first, or nullptr; "a/b" walks a path.
    [[nodiscard]] GameObject* FindChild(std::string_view path) const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Scene;
    friend class TemplatePool;

    void Attach(std::unique_ptr<Component> component);

    // The flags first: they fill the room the base leaves after its generation.
    bool _activeSelf = true;
    bool _destroyPending = false;
    /// Waiting in its pool: switched off and left out of the scene's searches.
    bool _idleInPool = false;
    Scene& _scene;
    std::string _name;
    /// The pool the object is the root of an instance of (destroying it hands it back), or null.
    TemplatePool* _pool = nullptr;
    std::size_t _poolSlot = 0;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine
