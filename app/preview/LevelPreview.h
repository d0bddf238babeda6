#pragma once
// `passing-lane preview LEVEL`: what a designer sees of a level from above. The level is built as
// a run on that level with that seed builds it, so the traffic rows are the ones the game lays out.

#include <cstdint>
#include <ostream>
#include <vector>

#include "app/SessionOptions.h"
#include "app/preview/Canvas.h"
#include "authoring/assets/LevelLayout.h"

namespace app {

struct LevelPreview {
    authoring::LevelLayout layout;
    std::uint64_t seed = 1;
    /// The same-direction traffic waiting on the road before the start, world positions.
    std::vector<engine::Vector3> trafficCars;
};

/// Starts a run on `options.level` with `options.seed` and takes what its level laid out. Throws
/// RunFailure (an unknown level, content that does not load) saying what is wrong.
[[nodiscard]] LevelPreview GatherLevelPreview(const SessionOptions& options, std::ostream& errors);

/// Maps the road's top view (x to the right, z up the picture) into a picture with room around it.
class PreviewProjection {
public:
    explicit PreviewProjection(const bezier::RoadPath& road);

    [[nodiscard]] engine::Vector2 ToPicture(const engine::Vector3& world) const;
    /// Pixels per world unit.
    [[nodiscard]] float Scale() const { return _scale; }
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }

private:
    engine::Vector2 _low{0.0f};
    float _highZ = 0.0f;
    float _scale = 1.0f;
    float _left = 0.0f;
    int _width = 0;
    int _height = 0;
};

/// The road with its start, target, stop point and finish, the traffic, a distance scale and a
/// title with the level's numbers.
void DrawLevelPreview(const LevelPreview& preview, const PreviewProjection& projection, Canvas& canvas);

}  // namespace app
