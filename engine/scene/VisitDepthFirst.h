#pragma once
// Walking a hierarchy of scene objects.

#include <cstddef>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

/// Visits `object`, then its children depth first, each list of children as it stands once its
/// parent was visited (a visit may re-parent children). The lists are copied onto `scratch`, a
/// stack that nested visits share, so visiting allocates nothing once it has grown deep enough.
template <class Visit>
void VisitDepthFirst(GameObject& object, std::vector<Transform*>& scratch, Visit& visit) {
    visit(object);
    const std::size_t begin = scratch.size();
    const std::vector<Transform*>& children = object.GetTransform().Children();
    scratch.insert(scratch.end(), children.begin(), children.end());
    const std::size_t end = scratch.size();
    for (std::size_t i = begin; i < end; ++i) VisitDepthFirst(scratch[i]->GetGameObject(), scratch, visit);
    scratch.resize(begin);
}

}  // namespace engine
