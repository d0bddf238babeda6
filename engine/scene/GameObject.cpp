/*
 * Builds scene objects around a transform that is attached first, and answers hierarchy questions
 * by walking from transform to transform. Activation changes are handed to the scene, which owns
 * the objects.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    _transform = transform.get();
    Attach(std::move(transform));
}

GameObject::~GameObject() {
    // Components go last-attached first, so the transform outlives the others.
    while (!_components.empty()) _components.pop_back();
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* object = this; object; object = object->Parent()) {
        // One inactive ancestor is enough to make the object inactive.
        if (!object->_activeSelf) return false;
    }
    return true;
}

bool GameObject::IsDestroyPending() const { return _destroyPending; }

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _scene.RefreshActivation(*this);
}

GameObject* GameObject::Parent() const {
    Transform* parent = _transform->Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : _transform->Children()) {
        GameObject& object = child->GetGameObject();
        if (object.Name() == head) {
            if (slash == std::string_view::npos) return &object;
            // Siblings may share a name: if the first "a" has no "b", "a/b" goes on to the next
            // "a".
            if (GameObject* found = object.FindChild(path.substr(slash + 1))) return found;
        }
    }
    // A path must start at a direct child; only a plain name is searched for deeper, after all
    // direct children have been tried.
    if (slash != std::string_view::npos) return nullptr;
    for (Transform* child : _transform->Children()) {
        if (GameObject* found = child->GetGameObject().FindChild(path)) return found;
    }
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached._gameObject = this;
    // The owner and its alive token are set before OnAttached and Register, as both may use the
    // component's scene or make a Ref to it.
    attached._alive = _alive;
    _components.push_back(std::move(component));
    attached.OnAttached();
    _scene.Register(attached);
}

}  // namespace engine
