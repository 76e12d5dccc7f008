#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace quillane {

// The SHA-256 digest of `bytes` (FIPS 180-4) as 64 lower-case hexadecimal digits, as sha256sum
// prints it.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace quillane
