#pragma once
// Draws a shared mesh at its object's transform, each submesh with the material in its slot.

#include <memory>
#include <utility>
#include <vector>

#include "engine/media/Material.h"
#include "engine/media/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::vector<Material> materials)
        : _mesh(std::move(mesh)), _materials(std::move(materials)) {}

    /// nullptr draws nothing.
    [[nodiscard]] const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }

    [[nodiscard]] const std::vector<Material>& Materials() const { return _materials; }
    void SetMaterials(std::vector<Material> materials) { _materials = std::move(materials); }

    /// The material in the submesh's slot; the last one when the list is shorter, and plain
    /// white when it is empty, so a short list still draws.
    [[nodiscard]] const Material& MaterialFor(const Submesh& submesh) const;

private:
    std::shared_ptr<const Mesh> _mesh;
    std::vector<Material> _materials;
};

}  // namespace engine
