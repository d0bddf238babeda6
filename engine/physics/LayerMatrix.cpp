/*
 * Keeps one 32-bit mask per collider layer and writes both sides of a pair, so that asking in
 * either order gives the same answer.
 */
#include "engine/physics/LayerMatrix.h"

#include <cassert>

namespace engine {

namespace {
[[maybe_unused]] bool IsLayer(int layer) { return layer >= 0 && layer < LayerMatrix::LayerCount; }
}  // namespace

LayerMatrix::LayerMatrix() { _masks.fill(~std::uint32_t{0}); }

void LayerMatrix::Set(int a, int b, bool collide) {
    assert(IsLayer(a) && IsLayer(b) && "collider layers are 0..31");
    if (collide) {
        _masks[a] |= BitOf(b);
        _masks[b] |= BitOf(a);
    } else {
        // Set(3, 5, false) clears bit 5 of mask 3 and bit 3 of mask 5.
        _masks[a] &= ~BitOf(b);
        _masks[b] &= ~BitOf(a);
    }
}

bool LayerMatrix::Collide(int a, int b) const {
    assert(IsLayer(a) && IsLayer(b) && "collider layers are 0..31");
    return (_masks[a] & BitOf(b)) != 0;
}

std::uint32_t LayerMatrix::MaskOf(int layer) const { return _masks[layer]; }

std::uint32_t LayerMatrix::BitOf(int layer) { return std::uint32_t{1} << layer; }

}  // namespace engine
