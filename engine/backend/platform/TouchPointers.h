#pragma once
// Gives each finger on the screen a pointer id of its own while it is down, from
// InputEvent::kFirstTouchPointer on, whatever ids the system hands out for touches.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/backend/platform/InputEvent.h"

namespace engine::backend {

class TouchPointers {
public:
    /// The pointer id of the touch the system calls `systemId`; the slot is freed when
    /// `releasing`. -1 when more fingers are down than anyone plays with: the extra ones are ignored.
    [[nodiscard]] int PointerFor(std::int64_t systemId, bool releasing) {
        int freeSlot = -1;
        for (std::size_t slot = 0; slot < kSlots; ++slot) {
            if (_inUse[slot] && _systemIds[slot] == systemId) {
                if (releasing) _inUse[slot] = false;
                return InputEvent::kFirstTouchPointer + static_cast<int>(slot);
            }
            if (!_inUse[slot] && freeSlot < 0) freeSlot = static_cast<int>(slot);
        }
        if (freeSlot < 0) return -1;
        _systemIds[static_cast<std::size_t>(freeSlot)] = systemId;
        _inUse[static_cast<std::size_t>(freeSlot)] = !releasing;
        return InputEvent::kFirstTouchPointer + freeSlot;
    }

private:
    static constexpr std::size_t kSlots = 10;
    std::array<std::int64_t, kSlots> _systemIds{};
    std::array<bool, kSlots> _inUse{};
};

}  // namespace engine::backend
