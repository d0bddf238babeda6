#pragma once
// Keyframed curve: cubic Hermite between keys, clamped to the first and last value outside them.

#include <utility>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   ///< slope arriving at the key
    float outTangent = 0.0f;  ///< slope leaving the key
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class Curve {
public:
    /// An empty curve evaluates to 0 everywhere.
    Curve() = default;
    /// Keys must have finite, strictly increasing times; throws std::invalid_argument otherwise.
    explicit Curve(std::vector<Keyframe> keys);

    /// A one-key curve: `value` everywhere.
    static Curve Constant(float value);
    /// Straight lines through (time, value) points: each key's tangents are the slopes of the
    /// segments beside it. Times must increase strictly, as for the constructor.
    static Curve Linear(const std::vector<std::pair<float, float>>& points);

    /// Value at `time`; O(log n) in the number of keys and never allocates.
    [[nodiscard]] float Evaluate(float time) const;
    [[nodiscard]] const std::vector<Keyframe>& Keys() const { return _keys; }

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
