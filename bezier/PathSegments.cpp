/*
 * Turns a list of road anchors into cubic segments that join end to start. Validation runs first
 * and throws, so the geometry after it can normalise handles and gaps without checks of its own.
 * Handles are gathered as optional offsets, then filled in for the inner anchors and last for the
 * two ends. That order matters, because each end aims at a handle of its neighbour.
 */
#include "bezier/PathSegments.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "bezier/NumberText.h"

namespace bezier {

namespace {

using engine::Vector3;

// Anchors or handles closer than this are treated as one point.
constexpr float kMinimumSpan = 1e-3f;
// Coordinates beyond this lose centimetres as floats; no level is that big.
constexpr float kFarthestCoordinate = 1e5f;
// A third of the gap spaces the control points evenly on a straight stretch: anchors 30 apart get
// handles of 10, so the points lie at 0, 10, 20 and 30 and t moves at constant speed.
constexpr double kHandleFraction = 1.0 / 3.0;

[[noreturn]] void Reject(const std::string& problem) {
    throw std::invalid_argument("RoadPath: " + problem);
}

// `what` names the value, as in "anchor 3 has a position".
void RequireWithinReach(const std::string& what, const Vector3& v) {
    for (int axis = 0; axis < 3; ++axis) {
        // Finiteness is tested first, because NaN compares false with any limit and would slip
        // through the range test below.
        if (!std::isfinite(v[axis])) Reject(what + " that is not a finite number " + Describe(v) + "; fix its value");
        if (std::abs(v[axis]) > kFarthestCoordinate) {
            Reject(what + " " + Describe(v) + " beyond the " + Describe(kFarthestCoordinate) +
                   " units a level may reach on each axis; bring it nearer");
        }
    }
}

void ValidateHandle(std::size_t index, const char* name, const std::optional<Vector3>& handle) {
    if (!handle) return;
    const std::string what = "anchor " + std::to_string(index) + " has a " + name;
    RequireWithinReach(what, *handle);
    // BuildPathSegments normalises a given handle to derive the missing one opposite, which a zero
    // length would turn into NaN.
    if (glm::length(*handle) < kMinimumSpan) {
        Reject(what + " of length 0; give it a length or leave it out for a smooth handle");
    }
}

void Validate(const RoadPathDescription& description) {
    const std::vector<RoadAnchor>& anchors = description.anchors;
    // Two anchors also keep `last` at 1 or more, so the unsigned size() - 1 cannot wrap.
    if (anchors.size() < 2) {
        Reject("a road path needs at least 2 anchors but has " + std::to_string(anchors.size()) +
               "; add the points the road passes through");
    }
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const RoadAnchor& anchor = anchors[i];
        RequireWithinReach("anchor " + std::to_string(i) + " has a position", anchor.position);
        ValidateHandle(i, "handleIn", anchor.handleIn);
        ValidateHandle(i, "handleOut", anchor.handleOut);
        // Only consecutive anchors are compared, so a road may come back to an earlier point.
        if (i > 0 && glm::distance(anchor.position, anchors[i - 1].position) < kMinimumSpan) {
            Reject("anchors " + std::to_string(i - 1) + " and " + std::to_string(i) + " are both at " +
                   Describe(anchor.position) + "; remove one of them");
        }
    }
}

// The fallback must not be zero. Callers pass the difference of two consecutive anchors, which
// Validate has kept apart.
glm::dvec3 NormalizeOr(const glm::dvec3& v, const glm::dvec3& fallback) {
    return glm::length(v) > 1e-9 ? glm::normalize(v) : glm::normalize(fallback);
}

std::optional<glm::dvec3> ToDouble(const std::optional<Vector3>& v) {
    if (!v) return std::nullopt;
    return glm::dvec3(*v);
}

}  // namespace

std::vector<CubicBezier> BuildPathSegments(const RoadPathDescription& description) {
    Validate(description);
    const std::vector<RoadAnchor>& anchors = description.anchors;
    const std::size_t last = anchors.size() - 1;

    std::vector<glm::dvec3> positions;
    positions.reserve(anchors.size());
    for (const RoadAnchor& anchor : anchors) positions.emplace_back(anchor.position);
    const auto gap = [&](std::size_t i, std::size_t j) { return glm::distance(positions[i], positions[j]); };

    // Handles as offsets from their anchor; the first anchor has no incoming one, the last no outgoing.
    std::vector<std::optional<glm::dvec3>> in(anchors.size());
    std::vector<std::optional<glm::dvec3>> out(anchors.size());
    for (std::size_t i = 1; i <= last; ++i) in[i] = ToDouble(anchors[i].handleIn);
    for (std::size_t i = 0; i < last; ++i) out[i] = ToDouble(anchors[i].handleOut);

    for (std::size_t i = 1; i < last; ++i) {
        if (in[i] && !out[i]) {
            // Only the direction is mirrored, not the length: opposite a handle of length 2, a gap
            // of 30 to the next anchor still gives 10.
            out[i] = -glm::normalize(*in[i]) * (kHandleFraction * gap(i, i + 1));
        } else if (out[i] && !in[i]) {
            in[i] = -glm::normalize(*out[i]) * (kHandleFraction * gap(i, i - 1));
        } else if (!in[i] && !out[i]) {
            // The tangent runs parallel to the line between both neighbours. When these coincide,
            // as in a path A, B, A, that line vanishes and the incoming stretch gives the
            // direction.
            const glm::dvec3 along =
                NormalizeOr(positions[i + 1] - positions[i - 1], positions[i] - positions[i - 1]);
            in[i] = -along * (kHandleFraction * gap(i, i - 1));
            out[i] = along * (kHandleFraction * gap(i, i + 1));
        }
    }

    // An end's handle aims at its neighbour's near control point, so the road leaves the end
    // heading into the next bend instead of straight at the next anchor.
    if (!out[0]) {
        const glm::dvec3 target = in[1] ? positions[1] + *in[1] : positions[1];
        out[0] = NormalizeOr(target - positions[0], positions[1] - positions[0]) * (kHandleFraction * gap(0, 1));
    }
    if (!in[last]) {
        // The neighbour's outgoing handle is set by now: by the loop above, or, with only two
        // anchors, by the out[0] step just before.
        const glm::dvec3 target = positions[last - 1] + *out[last - 1];
        in[last] = NormalizeOr(target - positions[last], positions[last - 1] - positions[last]) *
                   (kHandleFraction * gap(last, last - 1));
    }

    std::vector<CubicBezier> segments;
    segments.reserve(last);
    for (std::size_t i = 0; i < last; ++i) {
        segments.push_back(
            CubicBezier{positions[i], positions[i] + *out[i], positions[i + 1] + *in[i + 1], positions[i + 1]});
    }
    return segments;
}

}  // namespace bezier
