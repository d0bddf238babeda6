#pragma once
// Draws a shared mesh at its object's transform, each submesh with the material in its slot.
// The material list is shared too: every copy of a template draws with the one its recipe holds.

#include <memory>
#include <utility>
#include <vector>

#include "engine/media/Material.h"
#include "engine/media/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer final : public Component {
public:
    using MaterialList = std::vector<Material>;

    MeshRenderer() = default;
    /// nullptr `materials` is an empty list.
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const MaterialList> materials)
        : _mesh(std::move(mesh)), _materials(std::move(materials)) {}
    MeshRenderer(std::shared_ptr<const Mesh> mesh, MaterialList materials)
        : MeshRenderer(std::move(mesh), std::make_shared<const MaterialList>(std::move(materials))) {}

    /// nullptr draws nothing.
    [[nodiscard]] const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }

    [[nodiscard]] const MaterialList& Materials() const;
    void SetMaterials(MaterialList materials) { _materials = std::make_shared<const MaterialList>(std::move(materials)); }

    /// The material in the submesh's slot; the last one when the list is shorter, and plain
    /// white when it is empty, so a short list still draws.
    [[nodiscard]] const Material& MaterialFor(const Submesh& submesh) const;

private:
    std::shared_ptr<const Mesh> _mesh;
    std::shared_ptr<const MaterialList> _materials;
};

}  // namespace engine
