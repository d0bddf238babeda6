#include "engine/scene/RoutineFrames.h"

#include <array>
#include <new>

namespace engine {

namespace {

constexpr std::size_t kSizeClass = 256;
constexpr std::size_t kSizeClasses = 16;  // frames up to 4 KB are kept; larger ones are not
/// The classes that start with spare frames, so that the first routines of a size met only
/// during play find one (most of the game's routines are under 1 KB). A drive has up to five
/// of the smallest alive at once and a soak six; with four spares the fifth allocated mid-drive.
constexpr std::size_t kStockedClasses = 4;
constexpr int kStockedFrames = 8;

/// A freed frame holds the link to the next freed frame of its class.
struct FreeFrame {
    FreeFrame* next;
};

// The free lists are the one piece of state shared by every scene: coroutine frames are
// allocated by the language through promise_type::operator new, which sees no scene.
std::array<FreeFrame*, kSizeClasses> g_freeFrames{};

std::size_t ClassOf(std::size_t size) { return (size + kSizeClass - 1) / kSizeClass; }

void Stock() {
    static const bool stocked = [] {
        for (std::size_t sizeClass = 1; sizeClass <= kStockedClasses; ++sizeClass) {
            for (int i = 0; i < kStockedFrames; ++i) {
                g_freeFrames[sizeClass] = ::new (::operator new(sizeClass * kSizeClass)) FreeFrame{g_freeFrames[sizeClass]};
            }
        }
        return true;
    }();
    (void)stocked;
}

}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
    Stock();
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kSizeClasses) return ::operator new(size);
    if (FreeFrame* frame = g_freeFrames[sizeClass]) {
        g_freeFrames[sizeClass] = frame->next;
        return frame;
    }
    return ::operator new(sizeClass * kSizeClass);
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kSizeClasses) {
        ::operator delete(frame);
        return;
    }
    g_freeFrames[sizeClass] = ::new (frame) FreeFrame{g_freeFrames[sizeClass]};
}

}  // namespace engine
