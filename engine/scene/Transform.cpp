/*
 * Keeps parent and child links consistent and rebuilds a cached world pose when a read finds its
 * change count out of date. World-space setters convert their input into the parent's space and go
 * through the local setters, which do the counting. SetParent and the destructor edit the links
 * directly, so they read the count first and restart it through ContinueChangesFrom; otherwise a
 * stale pose could pass for current.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform::~Transform() {
    // The children's counts are taken while the whole chain above them is still there.
    for (Transform* child : _children) {
        const std::uint32_t before = child->WorldChanges();
        child->_parent = nullptr;
        child->ContinueChangesFrom(before);
    }
    DetachFromParent();
}

void Transform::ContinueChangesFrom(std::uint32_t before) {
    // Counts wrap: only their equality matters.
    const std::uint32_t parentChanges = _parent ? _parent->WorldChanges() : 0;
    // Solves own + parentChanges = before + 1. With before at 7 and a new parent chain at 10, the
    // own count wraps to 4294967294 and the sum is 8; the sums of all descendants move on by one
    // too.
    _ownChanges = before + 1 - parentChanges;
}

void Transform::CountChangeAbove() {
    if (_countsChangesBelow) return;
    for (Transform* at = _parent; at; at = at->_parent) {
        if (at->_countsChangesBelow) {
            ++at->_changesBelow;
            return;
        }
    }
}

glm::mat3 Transform::LocalLinear() const {
    glm::mat3 local = glm::mat3_cast(_localRotation);
    // Scaling the columns gives rotation times scale, so a point is scaled along the local axes
    // before it is turned.
    for (int axis = 0; axis < 3; ++axis) local[axis] *= _localScale[axis];
    return local;
}

void Transform::RefreshWorld(std::uint32_t changes) const {
    // Most objects below the root are only offset from their parents: they take the parent's linear part.
    const bool offsetOnly = _localRotation == IdentityRotation() && _localScale == Vectors::One;
    if (_parent) {
        const WorldPose& parent = _parent->World();
        _world = {parent.position + parent.linear * _localPosition, parent.rotation * _localRotation,
                  parent.scale * _localScale, offsetOnly ? parent.linear : parent.linear * LocalLinear()};
    } else {
        _world = {_localPosition, _localRotation, _localScale, offsetOnly ? glm::mat3(1.0f) : LocalLinear()};
    }
    _worldBuiltAt = changes;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left; normalizing
    // keeps rounding error from building up.
    SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->Rotation()) * worldRotation) : worldRotation);
}

void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    const WorldPose& world = World();
    glm::mat4 matrix(world.linear);
    matrix[3] = glm::vec4(world.position, 1.0f);
    return matrix;
}

// Undoes one link at a time from the root down: offset, rotation, then scale. With offset 10, no
// rotation and scale 2, 14 becomes 2. An axis scaled to zero has no inverse and yields 0.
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
    // Walks up the chain end only at a null parent, so a cycle would make them loop forever.
    assert((!parent || !parent->IsChildOf(*this)) && "a transform cannot be parented under itself");
    // Read before the links change, since afterwards the same locals may give another world pose.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    const std::uint32_t changesBefore = WorldChanges();
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    ContinueChangesFrom(changesBefore);
    CountChangeAbove();
    if (keepWorldPose) {
        SetPositionAndRotation(worldPosition, worldRotation);
        const Vector3 parentScale = parent ? parent->LossyScale() : Vectors::One;
        // A world scale of 6 under a parent scale of 2 gives 3; under a zero axis, where no local
        // scale could reproduce it, the world value is stored as it is.
        SetLocalScale(Vector3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                              parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z));
    }
    if (PhysicsWorld* physics = GetScene().FindPhysics()) physics->HierarchyChanged();
    GetScene().RefreshActivation(GetGameObject());
}

}  // namespace engine
