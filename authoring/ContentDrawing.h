#pragma once
// Whether anything draws the scenes built from the content.

#include <cstdint>

namespace authoring {

enum class ContentDrawing : std::uint8_t {
    /// A window or a browser page draws them.
    Drawn,
    /// Nothing does (a headless run, a tool): the meshes only a renderer reads are not built, so
    /// a level's road is its path, its width and its ground, without its triangles.
    Undrawn,
};

}  // namespace authoring
