#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/CheckedSize.h"

namespace quillane {

// Reads little-endian fields from a block of bytes held in memory. Every read checks the bounds
// before it touches a byte: a read past the end returns false and leaves the position where it was,
// so no file content can make a parser look outside its buffer.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Position() const { return position_; }
    std::size_t Size() const { return bytes_.size(); }

    bool Seek(std::size_t position) {
        if (position > bytes_.size()) return false;
        position_ = position;
        return true;
    }
    bool Skip(std::size_t count) { return count <= Remaining() && Seek(position_ + count); }

    // The next `count` bytes as one block. Kept inline even in sanitizer builds, whose checks
    // otherwise make it a call: run-length data takes two bytes at a time.
    [[gnu::always_inline]] bool Take(std::size_t count, std::span<const std::uint8_t>& block) {
        if (count > Remaining()) return false;
        block = bytes_.subspan(position_, count);
        position_ += count;
        return true;
    }

    bool ReadU16(std::uint16_t& value) {
        std::span<const std::uint8_t> b;
        if (!Take(2, b)) return false;
        value = static_cast<std::uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    bool ReadU32(std::uint32_t& value) {
        std::span<const std::uint8_t> b;
        if (!Take(4, b)) return false;
        value = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
        return true;
    }
    bool ReadI32(std::int32_t& value) {
        std::uint32_t raw;
        if (!ReadU32(raw)) return false;
        value = static_cast<std::int32_t>(raw);
        return true;
    }

private:
    [[gnu::always_inline]] std::size_t Remaining() const { return bytes_.size() - position_; }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace quillane
