#include "engine/scene/Transform.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform::~Transform() {
    DetachFromParent();
    for (Transform* child : _children) {
        child->_parent = nullptr;
        child->MarkWorldStale();
    }
}

void Transform::MarkWorldStale() {
    ++_worldChanges;
    if (_worldStale) return;
    _worldStale = true;
    for (Transform* child : _children) child->MarkWorldStale();
}

void Transform::RefreshWorld() const {
    if (_parent) {
        const WorldPose& parent = _parent->World();
        _world = {_parent->TransformPoint(_localPosition), parent.rotation * _localRotation,
                  parent.scale * _localScale};
    } else {
        _world = {_localPosition, _localRotation, _localScale};
    }
    _worldStale = false;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->Rotation()) * worldRotation) : worldRotation);
}

void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    const Vector3 inParent = _localPosition + _localRotation * (_localScale * localPoint);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(worldPoint) : worldPoint;
    const Vector3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    return Vector3(_localScale.x != 0.0f ? unrotated.x / _localScale.x : 0.0f,
                   _localScale.y != 0.0f ? unrotated.y / _localScale.y : 0.0f,
                   _localScale.z != 0.0f ? unrotated.z / _localScale.z : 0.0f);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->_parent) {
        if (at == &ancestor) return true;
    }
    return false;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == _parent) return;
    assert((!parent || !parent->IsChildOf(*this)) && "a transform cannot be parented under itself");
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    MarkWorldStale();
    if (keepWorldPose) {
        SetPositionAndRotation(worldPosition, worldRotation);
        const Vector3 parentScale = parent ? parent->LossyScale() : Vectors::One;
        SetLocalScale(Vector3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                              parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z));
    }
    if (PhysicsWorld* physics = GetScene().FindPhysics()) physics->HierarchyChanged();
    GetScene().RefreshActivation(GetGameObject());
}

}  // namespace engine
