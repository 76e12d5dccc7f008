#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>

namespace quillane {

// Gives a picture's block back to the shelf, or to the C library. The capacity travels with the
// block: a block from the shelf may be larger than the picture using it.
struct PixelBlockRelease {
    std::size_t capacity = 0;
    void operator()(std::uint8_t* bytes) const;
};

// A picture's bytes, every one 0 when made. They come from calloc rather than a value-initialised
// std::vector, which writes every byte: the C library hands a large block out as fresh pages that
// the system zeroes when first touched, so the pages a picture never writes (run-length data that
// skips most of a picture, rows a broken file never reaches) cost no time and no memory.
//
// Large blocks a picture gives back are kept on a small shelf for the next picture that fits
// (see PixelBuffer.cpp), which zeroes what it uses: pictures come and go in runs of similar size
// (a batch of renders, each save of a watched picture), and a fresh block costs a fault for every
// page it is written to, far more than zeroing a page already mapped.
class PixelBuffer {
public:
    using value_type = std::uint8_t;
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;

    PixelBuffer() = default;
    explicit PixelBuffer(std::size_t size) : bytes_(Allocate(size, Zeroed::Yes)), size_(size) {}
    // Bytes with any values, for a caller that writes every one before any is read (a decoder
    // filling every row, whose buffer is thrown away when the data breaks off): zeroing a reused
    // block first would cost a large picture that breaks off early more than the rows it decodes.
    static PixelBuffer ForOverwrite(std::size_t size) { return PixelBuffer(Allocate(size, Zeroed::No), size); }
    explicit PixelBuffer(std::span<const std::uint8_t> bytes) : PixelBuffer(ForOverwrite(bytes.size())) {
        if (!bytes.empty()) std::memcpy(bytes_.get(), bytes.data(), bytes.size());
    }
    PixelBuffer(std::initializer_list<std::uint8_t> bytes) : PixelBuffer(std::span(bytes.begin(), bytes.size())) {}
    PixelBuffer(const PixelBuffer& other) : PixelBuffer(std::span(other.data(), other.size())) {}
    PixelBuffer(PixelBuffer&& other) noexcept : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0)) {}
    PixelBuffer& operator=(PixelBuffer other) noexcept {
        std::swap(bytes_, other.bytes_);
        std::swap(size_, other.size_);
        return *this;
    }

    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return bytes_[i]; }
    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }

    // The same bytes as another buffer, or as any run of bytes (a std::vector of expected bytes).
    friend bool operator==(const PixelBuffer& a, std::span<const std::uint8_t> b) {
        return a.size_ == b.size() && (a.size_ == 0 || std::memcmp(a.data(), b.data(), a.size_) == 0);
    }

private:
    using Block = std::unique_ptr<std::uint8_t[], PixelBlockRelease>;
    enum class Zeroed : bool { No, Yes };
    PixelBuffer(Block bytes, std::size_t size) : bytes_(std::move(bytes)), size_(size) {}
    // Fails as a std::vector does when memory runs out.
    static Block Allocate(std::size_t size, Zeroed zeroed);

    Block bytes_;
    std::size_t size_ = 0;
};

}  // namespace quillane
