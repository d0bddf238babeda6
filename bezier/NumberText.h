#pragma once
// Numbers and points as the road builders' error messages print them.

#include <sstream>
#include <string>

#include "engine/math/Math.h"

namespace bezier {

inline std::string Describe(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

inline std::string Describe(const engine::Vector3& v) {
    return '(' + Describe(v.x) + ", " + Describe(v.y) + ", " + Describe(v.z) + ')';
}

}  // namespace bezier
