#pragma once
// An oriented box: `Size()` in the object's local units, scaled by the transform's lossy scale.

#include <memory>

#include "engine/physics/Collider.h"

class btBoxShape;

namespace engine {

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(const Vector3& size = Vectors::One);
    ~BoxCollider() override;

    /// Full edge lengths in local units.
    [[nodiscard]] const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size) {
        _size = size;
        ShapeChanged();
    }

private:
    btCollisionShape& Shape() override;
    bool FitShape(const Vector3& lossyScale) override;
    [[nodiscard]] float Volume() const override;

    Vector3 _size;
    Vector3 _fittedHalfExtents{0.0f};
    std::unique_ptr<btBoxShape> _shape;
};

}  // namespace engine
