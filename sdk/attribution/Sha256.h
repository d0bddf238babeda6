#pragma once
// SHA-256 (FIPS 180-4) of a byte string; used to refer to secrets without revealing them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sdk {

using Sha256Digest = std::array<std::uint8_t, 32>;

[[nodiscard]] Sha256Digest Sha256(std::string_view bytes);
/// The digest as 64 lowercase hex digits.
[[nodiscard]] std::string ToHex(const Sha256Digest& digest);

}  // namespace sdk
