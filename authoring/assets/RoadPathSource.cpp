#include "authoring/assets/RoadPathSource.h"

namespace authoring {

std::shared_ptr<const bezier::RoadPath> RoadPathSource::Path() const {
    std::shared_ptr<const bezier::RoadPath> path = _path.lock();
    if (!path) {
        path = std::make_shared<const bezier::RoadPath>(_anchors);
        _path = path;
    }
    return path;
}

}  // namespace authoring
