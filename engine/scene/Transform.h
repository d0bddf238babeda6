#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the hierarchy.
//
// The world pose is cached: a transform counts the changes to its local values (and its parent),
// and a read whose chain of counts up to the root adds up differently from the cache's recomputes
// it from the parent's cached pose. So a change touches only the transform changed, not everything
// below it. Besides position, rotation and lossy scale the cache holds the full local-to-world
// linear part (rotation and scale of the whole chain, skew included), so a point is placed in the
// world in one step.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    [[nodiscard]] const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position) { Change(_localPosition, position); }
    [[nodiscard]] const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation) { Change(_localRotation, rotation); }
    [[nodiscard]] const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale) { Change(_localScale, scale); }

    [[nodiscard]] Vector3 Position() const { return World().position; }
    void SetPosition(const Vector3& worldPosition);
    [[nodiscard]] Quaternion Rotation() const { return World().rotation; }
    void SetRotation(const Quaternion& worldRotation);
    /// World scale, ignoring any skew that rotated parents with uneven scale would give.
    [[nodiscard]] Vector3 LossyScale() const { return World().scale; }
    void SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation);

    [[nodiscard]] Vector3 Forward() const { return Rotation() * Vectors::Forward; }
    [[nodiscard]] Vector3 Right() const { return Rotation() * Vectors::Right; }
    [[nodiscard]] Vector3 Up() const { return Rotation() * Vectors::Up; }

    [[nodiscard]] glm::mat4 LocalToWorldMatrix() const;
    [[nodiscard]] Vector3 TransformPoint(const Vector3& localPoint) const {
        const WorldPose& world = World();
        return world.position + world.linear * localPoint;
    }
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& localDirection) const { return Rotation() * localDirection; }

    [[nodiscard]] Transform* Parent() const { return _parent; }
    /// Re-parents; with `keepWorldPose` the object stays where it is in the world.
    /// A null parent moves the object to the top level.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

    /// Grows whenever the world pose may have changed (a local value of this transform or of an
    /// ancestor, or the parent): whoever mirrors the pose compares it with the count it last saw.
    [[nodiscard]] std::uint32_t WorldChanges() const {
        std::uint32_t changes = _ownChanges;
        for (const Transform* at = _parent; at; at = at->_parent) changes += at->_ownChanges;
        return changes;
    }

    /// Makes this transform count the local changes of the transforms below it, down to the next
    /// one that counts (a rigid body's object: whatever moves its colliders within the body), so
    /// that one read here tells whether anything under it moved relative to it.
    void SetCountsChangesBelow(bool counts) { _countsChangesBelow = counts; }
    /// Grows whenever a local value or the parent of a transform below changed, as above.
    [[nodiscard]] std::uint32_t ChangesBelow() const { return _changesBelow; }

private:
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        glm::mat3 linear;  // local to world without the translation
    };

    template <class Value>
    void Change(Value& local, const Value& value) {
        // Bit for bit: -0 and 0 compare equal but may not compute the same downstream.
        if (std::memcmp(&local, &value, sizeof(Value)) == 0) return;
        local = value;
        ++_ownChanges;
        CountChangeAbove();
    }
    /// The parent changed (a new one, or none), which could bring WorldChanges back to a count it
    /// had: it moves on to one more than it was before, `before`.
    void ContinueChangesFrom(std::uint32_t before);
    /// Tells the nearest ancestor that counts the changes below it, unless this one counts its own.
    void CountChangeAbove();
    [[nodiscard]] const WorldPose& World() const {
        const std::uint32_t changes = WorldChanges();
        if (changes != _worldBuiltAt) RefreshWorld(changes);
        return _world;
    }
    void RefreshWorld(std::uint32_t changes) const;
    /// Rotation and scale of the locals as a matrix.
    [[nodiscard]] glm::mat3 LocalLinear() const;
    void DetachFromParent();

    Vector3 _localPosition = Vectors::Zero;
    Quaternion _localRotation = IdentityRotation();
    Vector3 _localScale = Vectors::One;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable WorldPose _world{Vectors::Zero, IdentityRotation(), Vectors::One, glm::mat3(1.0f)};
    mutable std::uint32_t _worldBuiltAt = 0;  // WorldChanges when the cache was computed
    std::uint32_t _ownChanges = 0;            // of the local values and the parent
    std::uint32_t _changesBelow = 0;
    bool _countsChangesBelow = false;
};

}  // namespace engine
