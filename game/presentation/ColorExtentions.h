#pragma once
// Copies of a colour with some channels replaced.

#include "engine/math/Math.h"

[[nodiscard]] inline engine::Color SetR(engine::Color color, float r) {
    color.r = r;
    return color;
}
[[nodiscard]] inline engine::Color SetG(engine::Color color, float g) {
    color.g = g;
    return color;
}
[[nodiscard]] inline engine::Color SetB(engine::Color color, float b) {
    color.b = b;
    return color;
}
[[nodiscard]] inline engine::Color SetA(engine::Color color, float a) {
    color.a = a;
    return color;
}
/// All four channels replaced; the argument only fixes the type.
[[nodiscard]] inline engine::Color Set(engine::Color /*color*/, float r, float g, float b, float a) {
    return engine::Color{r, g, b, a};
}
