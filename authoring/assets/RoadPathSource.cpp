/*
 * Builds a level's road path from its anchors when nobody holds one.
 */
#include "authoring/assets/RoadPathSource.h"

namespace authoring {

std::shared_ptr<const bezier::RoadPath> RoadPathSource::Path() const {
    return _path.Get([this] { return std::make_shared<const bezier::RoadPath>(_anchors); });
}

}  // namespace authoring
