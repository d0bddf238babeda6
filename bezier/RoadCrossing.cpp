/*
 * Finds the spot where a road's lanes overlap themselves in top view with the least height between
 * them. The path is sampled at even steps, and each pair of neighbouring samples becomes a flat
 * four-cornered patch filed in a grid. Five points across each cross-section are then tested
 * against the patches filed under their cell. Patches close by along the path are skipped, since a
 * road touches its own neighbouring stretches everywhere.
 */
#include "bezier/RoadCrossing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace bezier {
namespace {

using engine::Vector2;
using engine::Vector3;

// World z becomes the y of the 2D vector, so `.y` on a top-view point is a ground coordinate, not
// a height.
Vector2 TopView(const Vector3& point) { return {point.x, point.z}; }

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// Accepts either winding, and points on an edge count as inside, so no gap opens along the
// diagonal two triangles share.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    const float ab = Cross(b - a, p - a);
    const float bc = Cross(c - b, p - b);
    const float ca = Cross(a - c, p - c);
    return (ab >= 0.0f && bc >= 0.0f && ca >= 0.0f) || (ab <= 0.0f && bc <= 0.0f && ca <= 0.0f);
}

/// The lanes between two neighbouring cross-sections, seen from above.
struct LanePatch {
    // Corners must run round the outline, because Covers splits the patch along the diagonal from
    // 0 to 2.
    std::array<Vector2, 4> corners;
    Vector2 from;
    Vector2 to;
    float fromHeight = 0.0f;
    float toHeight = 0.0f;

    [[nodiscard]] bool Covers(const Vector2& p) const {
        return InTriangle(p, corners[0], corners[1], corners[2]) || InTriangle(p, corners[0], corners[2], corners[3]);
    }
    /// The road is level across, so its height follows the path along the patch.
    [[nodiscard]] float HeightAt(const Vector2& p) const {
        const Vector2 along = to - from;
        const float lengthSquared = glm::dot(along, along);
        // A patch of no length in top view takes fromHeight instead of dividing by zero. Otherwise
        // a quarter of the way from height 4 to 6 gives 4.5.
        const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - from, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
        return fromHeight + t * (toHeight - fromHeight);
    }
};

/// Patches by the square cells of the top view they may reach into.
class PatchGrid {
public:
    explicit PatchGrid(float cellSize) : _cellSize(cellSize) {}

    // Files the patch under each cell its bounding box touches, so Near may return patches that
    // miss the point; Covers decides.
    void Add(std::size_t patch, const LanePatch& lanes) {
        Vector2 low = lanes.corners[0];
        Vector2 high = lanes.corners[0];
        for (const Vector2& corner : lanes.corners) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
        for (std::int64_t x = Cell(low.x); x <= Cell(high.x); ++x) {
            for (std::int64_t z = Cell(low.y); z <= Cell(high.y); ++z) _cells[Key(x, z)].push_back(patch);
        }
    }
    [[nodiscard]] const std::vector<std::size_t>& Near(const Vector2& p) const {
        const auto cell = _cells.find(Key(Cell(p.x), Cell(p.y)));
        return cell == _cells.end() ? _none : cell->second;
    }

private:
    [[nodiscard]] std::int64_t Cell(float coordinate) const {
        // Floor, not truncation, which would put -0.5 and 0.5 cells both into cell 0 and make it
        // twice as wide.
        return static_cast<std::int64_t>(std::floor(coordinate / _cellSize));
    }
    static std::uint64_t Key(std::int64_t x, std::int64_t z) {
        // Masking z keeps the sign bits of a negative cell out of the half that holds x.
        return (static_cast<std::uint64_t>(x) << 32U) ^ (static_cast<std::uint64_t>(z) & 0xFFFF'FFFFULL);
    }

    float _cellSize;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> _cells;
    std::vector<std::size_t> _none;
};

}  // namespace

std::optional<RoadCrossing> FindLowestCrossing(const RoadPath& path, float laneHalfWidth, float spacing) {
    const float length = path.Length();
    // Rounding up keeps the step within `spacing`: a length of 10.4 at spacing 1 gives 11
    // intervals of about 0.945.
    const auto intervals = static_cast<std::size_t>(std::max(1.0f, std::ceil(length / spacing)));
    const float step = length / static_cast<float>(intervals);
    std::vector<RoadSample> samples;
    samples.reserve(intervals + 1);
    for (std::size_t i = 0; i <= intervals; ++i) samples.push_back(path.SampleAtDistance(step * static_cast<float>(i)));

    std::vector<LanePatch> patches;
    patches.reserve(intervals);
    // On a straight stretch a patch is no wider than one cell along either axis, so it is filed
    // under four cells at most.
    PatchGrid grid(2.0f * laneHalfWidth + step);
    for (std::size_t i = 0; i < intervals; ++i) {
        const RoadSample& from = samples[i];
        const RoadSample& to = samples[i + 1];
        const Vector3 fromEdge = from.normal * laneHalfWidth;
        const Vector3 toEdge = to.normal * laneHalfWidth;
        LanePatch& patch = patches.emplace_back();
        patch.corners = {TopView(from.point - fromEdge), TopView(from.point + fromEdge), TopView(to.point + toEdge),
                         TopView(to.point - toEdge)};
        patch.from = TopView(from.point);
        patch.to = TopView(to.point);
        patch.fromHeight = from.point.y;
        patch.toHeight = to.point.y;
        grid.Add(i, patch);
    }

    // Across each cross-section: the lanes' edges, their centres and the path.
    constexpr std::array<float, 5> kAcross{-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    // Counted in patches: a half-width of 4 and a step of 1 give 9, so patches up to 9 indices
    // away from a cross-section are ignored.
    const auto nearAlong = static_cast<std::size_t>(std::ceil((2.0f * laneHalfWidth) / step)) + 1;
    std::optional<RoadCrossing> lowest;
    for (std::size_t i = 0; i <= intervals; ++i) {
        const RoadSample& sample = samples[i];
        for (const float across : kAcross) {
            const Vector2 p = TopView(sample.point + sample.normal * (across * laneHalfWidth));
            for (const std::size_t patch : grid.Near(p)) {
                // The larger index comes first in the subtraction, because the unsigned difference
                // would otherwise wrap.
                if ((patch > i ? patch - i : i - patch) <= nearAlong || !patches[patch].Covers(p)) continue;
                const float below = patches[patch].HeightAt(p);
                const float clearance = std::abs(sample.point.y - below);
                if (lowest && lowest->clearance <= clearance) continue;
                const float here = step * static_cast<float>(i);
                // The patch is reported by its middle, so this distance is good to half a step.
                const float there = step * (static_cast<float>(patch) + 0.5f);
                const bool hereAbove = sample.point.y >= below;
                RoadCrossing crossing;
                crossing.upperDistance = hereAbove ? here : there;
                crossing.lowerDistance = hereAbove ? there : here;
                crossing.upperSegment = path.SegmentAtDistance(crossing.upperDistance);
                crossing.lowerSegment = path.SegmentAtDistance(crossing.lowerDistance);
                crossing.clearance = clearance;
                lowest = crossing;
            }
        }
    }
    return lowest;
}

}  // namespace bezier
