/*
 * Computes a SHA-256 digest in one call and turns digests into hex text. Sha256 runs the whole
 * 64-byte blocks of the input through CompressBlock, then one or two padded blocks built from the
 * remainder. The eight state words carry the result from block to block, so blocks must be
 * processed in order.
 */
#include "sdk/attribution/Sha256.h"

#include <cstddef>

namespace sdk {
namespace {

// One constant per round, used by index; a changed or moved value would alter every digest, and
// with it the key fingerprints.
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// bits must be 1 to 31, as a shift by 32 is undefined.
constexpr std::uint32_t RotateRight(std::uint32_t value, int bits) { return (value >> bits) | (value << (32 - bits)); }

// Mixes one block into state; block must point to 64 readable bytes.
void CompressBlock(std::array<std::uint32_t, 8>& state, const std::uint8_t* block) {
    std::array<std::uint32_t, 64> schedule{};
    for (std::size_t i = 0; i < 16; ++i) {
        // Bytes are joined high byte first whatever the machine's byte order, so 61 62 63 80 gives
        // 0x61626380.
        schedule[i] = (std::uint32_t{block[i * 4]} << 24) | (std::uint32_t{block[i * 4 + 1]} << 16) |
                      (std::uint32_t{block[i * 4 + 2]} << 8) | std::uint32_t{block[i * 4 + 3]};
    }
    // Each further word depends on words 2, 7, 15 and 16 places back, so the schedule has to be
    // filled in ascending order.
    for (std::size_t i = 16; i < 64; ++i) {
        const std::uint32_t s0 = RotateRight(schedule[i - 15], 7) ^ RotateRight(schedule[i - 15], 18) ^ (schedule[i - 15] >> 3);
        const std::uint32_t s1 = RotateRight(schedule[i - 2], 17) ^ RotateRight(schedule[i - 2], 19) ^ (schedule[i - 2] >> 10);
        schedule[i] = schedule[i - 16] + s0 + schedule[i - 7] + s1;
    }
    std::array<std::uint32_t, 8> w = state;  // a..h
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint32_t s1 = RotateRight(w[4], 6) ^ RotateRight(w[4], 11) ^ RotateRight(w[4], 25);
        const std::uint32_t choose = (w[4] & w[5]) ^ (~w[4] & w[6]);
        const std::uint32_t t1 = w[7] + s1 + choose + kRoundConstants[i] + schedule[i];
        const std::uint32_t s0 = RotateRight(w[0], 2) ^ RotateRight(w[0], 13) ^ RotateRight(w[0], 22);
        const std::uint32_t majority = (w[0] & w[1]) ^ (w[0] & w[2]) ^ (w[1] & w[2]);
        const std::uint32_t t2 = s0 + majority;
        // The right side is built in full from the old words before it is assigned, so no
        // temporary copies are needed for the shift.
        w = {t1 + t2, w[0], w[1], w[2], w[3] + t1, w[4], w[5], w[6]};
    }
    // Added to the previous state, not stored over it, which chains this block to those before;
    // unsigned addition wraps modulo 2^32 as the algorithm requires.
    for (std::size_t i = 0; i < 8; ++i) state[i] += w[i];
}

}  // namespace

Sha256Digest Sha256(std::string_view bytes) {
    std::array<std::uint32_t, 8> state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t whole = bytes.size() / 64;
    for (std::size_t i = 0; i < whole; ++i) CompressBlock(state, data + i * 64);

    // The tail, a 1 bit, zeros, and the message length in bits (big-endian) fill one or two blocks.
    std::array<std::uint8_t, 128> tail{};
    const std::size_t rest = bytes.size() % 64;
    for (std::size_t i = 0; i < rest; ++i) tail[i] = data[whole * 64 + i];
    tail[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 free bytes. With rest 55 they just fill 64; with
    // rest 56 a second block is needed. Empty input still yields one block.
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    const std::uint64_t bitLength = static_cast<std::uint64_t>(bytes.size()) * 8;
    // Written from the last byte backwards: 300 bytes are 2400 bits, 0x960, so the last byte is
    // 0x60 and the one before it 0x09.
    for (std::size_t i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<std::uint8_t>(bitLength >> (8 * i));
    for (std::size_t offset = 0; offset < tailSize; offset += 64) CompressBlock(state, tail.data() + offset);

    Sha256Digest digest{};
    for (std::size_t i = 0; i < 8; ++i) {
        // State words are also written high byte first, with shifts of 24, 16, 8 and 0.
        for (std::size_t b = 0; b < 4; ++b) digest[i * 4 + b] = static_cast<std::uint8_t>(state[i] >> (24 - 8 * b));
    }
    return digest;
}

std::string ToHex(const Sha256Digest& digest) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

}  // namespace sdk
