#pragma once
#include <cstdint>

namespace quillane {

// Arithmetic on sizes taken from files: false instead of a wrapped result.
inline bool CheckedMultiply(std::uint64_t a, std::uint64_t b, std::uint64_t& result) {
    return !__builtin_mul_overflow(a, b, &result);
}

}  // namespace quillane
