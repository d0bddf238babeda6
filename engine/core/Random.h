#pragma once
// The scene's one seeded random generator. The same seed gives the same sequence on every
// machine: the draws are our own arithmetic over a fixed 64-bit generator.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { SetSeed(seed); }

    void SetSeed(std::uint64_t seed);

    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive]; the bounds may come in either order.
    float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    float Value();

private:
    std::uint64_t Next();

    std::uint64_t _state = 0;
};

}  // namespace engine
