#include "engine/media/MeshRenderer.h"

namespace engine {

const Material& MeshRenderer::MaterialFor(const Submesh& submesh) const {
    static const Material kPlainWhite{"plain white"};
    if (_materials.empty()) return kPlainWhite;
    return submesh.materialIndex < _materials.size() ? _materials[submesh.materialIndex] : _materials.back();
}

}  // namespace engine
