#pragma once
// Memory for coroutine frames, kept for reuse: a routine started during play (a crash's daze, a
// hint's delay) takes a frame freed by an earlier routine of the same size class instead of
// allocating. Frames are started and freed on the game's thread only.

#include <cstddef>

namespace engine {

class RoutineFrames {
public:
    RoutineFrames() = delete;

    [[nodiscard]] static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
};

}  // namespace engine
