#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/BulletMath.h"

namespace engine {

namespace {
constexpr float DefaultMargin = 0.04f;
// Bullet cannot take a box of zero size; a flattened box keeps this much.
constexpr float MinHalfExtent = 1e-4f;
}  // namespace

BoxCollider::BoxCollider(const Vector3& size)
    : _size(size), _shape(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f))) {}

BoxCollider::~BoxCollider() = default;

btCollisionShape& BoxCollider::Shape() { return *_shape; }

bool BoxCollider::FitShape(const Vector3& lossyScale) {
    const Vector3 halfExtents = glm::max(glm::abs(_size * lossyScale) * 0.5f, Vector3(MinHalfExtent));
    if (halfExtents == _fittedHalfExtents) return false;
    _fittedHalfExtents = halfExtents;
    // Bullet keeps its margin inside the box: a thin box gets a thinner margin so it stays a box.
    const float margin = std::min(DefaultMargin, 0.5f * std::min({halfExtents.x, halfExtents.y, halfExtents.z}));
    _shape->setMargin(margin);
    _shape->setImplicitShapeDimensions(ToBullet(halfExtents) - btVector3(margin, margin, margin));
    return true;
}

float BoxCollider::Volume() const {
    return 8.0f * _fittedHalfExtents.x * _fittedHalfExtents.y * _fittedHalfExtents.z;
}

}  // namespace engine
