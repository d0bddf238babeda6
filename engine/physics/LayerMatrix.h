#pragma once
// Which collider layers meet. Symmetric; every pair meets until told otherwise.

#include <array>
#include <cstdint>

namespace engine {

class LayerMatrix {
public:
    static constexpr int LayerCount = 32;

    LayerMatrix();

    void Set(int a, int b, bool collide);
    [[nodiscard]] bool Collide(int a, int b) const;
    /// The layers that `layer` meets, one bit per layer.
    [[nodiscard]] std::uint32_t MaskOf(int layer) const;
    [[nodiscard]] static std::uint32_t BitOf(int layer);

private:
    std::array<std::uint32_t, LayerCount> _masks;
};

}  // namespace engine
