/*
 * Builds and samples keyframed curves. The constructor rejects bad key times, which lets Evaluate
 * search the keys by bisection and divide by a segment's length without further checks. Linear
 * goes through the same constructor, then fills in tangents that make Hermite trace straight
 * lines.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

void RequireIncreasingTimes(const std::vector<Keyframe>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Tested apart from the order, because an infinite last time would still come after its
        // predecessor.
        const bool finite = std::isfinite(keys[i].time);
        const bool afterPrevious = i == 0 || keys[i].time > keys[i - 1].time;
        if (finite && afterPrevious) continue;

        std::ostringstream problem;
        problem << "Curve: key " << i << " at time " << keys[i].time;
        if (!finite) {
            problem << " has no finite time; give every key a finite time";
        } else {
            problem << " does not come after key " << i - 1 << " at time " << keys[i - 1].time
                    << "; sort the keys by time and give each its own time";
        }
        throw std::invalid_argument(problem.str());
    }
}

/// Cubic Hermite on one segment; tangents are slopes, so they are scaled by the segment's length.
float Hermite(const Keyframe& from, const Keyframe& to, float time) {
    // Never zero, since key times increase strictly. Example: keys (0, 0) and (2, 4) with slope 2,
    // sampled at 0.5, give s = 0.25 and 0.5625 + 0.625 - 0.1875 = 1, the point on the straight
    // line.
    const float length = to.time - from.time;
    const float s = (time - from.time) / length;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * from.value + h10 * length * from.outTangent + h01 * to.value +
           h11 * length * to.inTangent;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) { RequireIncreasingTimes(_keys); }

Curve Curve::Constant(float value) { return Curve({Keyframe{0.0f, value, 0.0f, 0.0f}}); }

Curve Curve::Linear(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const auto& [time, value] : points) keys.push_back(Keyframe{time, value, 0.0f, 0.0f});
    Curve curve(std::move(keys));  // validates the times before any slope divides by them

    std::vector<Keyframe>& k = curve._keys;
    for (std::size_t i = 0; i + 1 < k.size(); ++i) {
        const float slope = (k[i + 1].value - k[i].value) / (k[i + 1].time - k[i].time);
        k[i].outTangent = slope;
        k[i + 1].inTangent = slope;
    }
    // The outermost tangents continue the end segments. Evaluate does not read them, as it clamps
    // outside the keys; a single key keeps its zero tangents.
    if (k.size() >= 2) {
        k.front().inTangent = k.front().outTangent;
        k.back().outTangent = k.back().inTangent;
    }
    return curve;
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // Written so that a NaN time takes the first key's value.
    if (!(time > _keys.front().time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;

    // The two returns above leave a time strictly between the first and last key, so next is
    // neither begin nor end and next - 1 is valid. A time equal to an inner key starts the segment
    // after it.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    return Hermite(*(next - 1), *next, time);
}

}  // namespace engine
