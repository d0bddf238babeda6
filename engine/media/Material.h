#pragma once
// What a surface looks like to the renderer: a flat colour, and a name for messages and lookups.

#include <string>

#include "engine/math/Math.h"

namespace engine {

struct Material {
    std::string name;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
