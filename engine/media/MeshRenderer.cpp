/*
 * Finds the material for a submesh, reading a null list as an empty one; the fallbacks are
 * function statics, so the references returned to them outlive the call.
 */
#include "engine/media/MeshRenderer.h"

namespace engine {

const MeshRenderer::MaterialList& MeshRenderer::Materials() const {
    static const MaterialList kNone;
    return _materials ? *_materials : kNone;
}

const Material& MeshRenderer::MaterialFor(const Submesh& submesh) const {
    static const Material kPlainWhite{"plain white"};
    const MaterialList& materials = Materials();
    if (materials.empty()) return kPlainWhite;
    return submesh.materialIndex < materials.size() ? materials[submesh.materialIndex] : materials.back();
}

}  // namespace engine
