#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the hierarchy.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    [[nodiscard]] const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position) { _localPosition = position; }
    [[nodiscard]] const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation) { _localRotation = rotation; }
    [[nodiscard]] const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale) { _localScale = scale; }

    [[nodiscard]] Vector3 Position() const;
    void SetPosition(const Vector3& worldPosition);
    [[nodiscard]] Quaternion Rotation() const;
    void SetRotation(const Quaternion& worldRotation);
    /// World scale, ignoring any skew that rotated parents with uneven scale would give.
    [[nodiscard]] Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation);

    [[nodiscard]] Vector3 Forward() const { return Rotation() * Vectors::Forward; }
    [[nodiscard]] Vector3 Right() const { return Rotation() * Vectors::Right; }
    [[nodiscard]] Vector3 Up() const { return Rotation() * Vectors::Up; }

    [[nodiscard]] glm::mat4 LocalToWorldMatrix() const;
    [[nodiscard]] Vector3 TransformPoint(const Vector3& localPoint) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& localDirection) const { return Rotation() * localDirection; }

    [[nodiscard]] Transform* Parent() const { return _parent; }
    /// Re-parents; with `keepWorldPose` the object stays where it is in the world.
    /// A null parent moves the object to the top level.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

private:
    void DetachFromParent();

    Vector3 _localPosition = Vectors::Zero;
    Quaternion _localRotation = IdentityRotation();
    Vector3 _localScale = Vectors::One;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace engine
