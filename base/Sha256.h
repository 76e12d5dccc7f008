#pragma once
#include <nettle/sha2.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace quillane {

// The SHA-256 digest of `bytes` (FIPS 180-4, by the system's nettle library) as 64 lower-case
// hexadecimal digits, as sha256sum prints it.
inline std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), bytes.data());
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    constexpr char kHexDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t byte : digest) {
        hex += kHexDigits[byte >> 4];
        hex += kHexDigits[byte & 15];
    }
    return hex;
}

}  // namespace quillane
