#include "imageio/PixelBuffer.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>

// With AddressSanitizer the header marks memory as off limits; without it its macros do nothing.
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace quillane {
namespace {

// From this size up, the C library maps a block afresh and returns it to the system when it is
// freed (until it has seen blocks of that size come and go; AddressSanitizer's allocator always
// does), so each page of the next picture costs a fault. Smaller blocks it reuses by itself.
constexpr std::size_t kShelvedFrom = 128 * 1024;
// What the shelf may hold while no picture uses it: enough for a few sheet-sized pictures, little
// beside what a desktop showing one already holds.
constexpr std::size_t kShelfBlocks = 4;
constexpr std::size_t kShelfBytes = 64 * 1024 * 1024;

// Blocks given back by pictures, oldest first. A shelved block is marked off limits to
// AddressSanitizer, so a picture read or written after it is gone is still reported; the part of a
// reused block beyond the new picture's size stays off limits too.
class Shelf {
public:
    std::uint8_t* Take(std::size_t size, bool zero, std::size_t& capacity) {
        std::uint8_t* bytes = nullptr;
        {
            std::lock_guard lock(mutex_);
            // The smallest block that fits, and not one more than twice the size: a small picture
            // holding a large block would leave the next large picture to fresh pages.
            std::size_t best = count_;
            for (std::size_t i = 0; i < count_; ++i) {
                const std::size_t c = blocks_[i].capacity;
                if (c >= size && c / 2 <= size && (best == count_ || c < blocks_[best].capacity)) best = i;
            }
            if (best == count_) return nullptr;
            const Shelved taken = RemoveAt(best);
            bytes = taken.bytes;
            capacity = taken.capacity;
        }
        ASAN_UNPOISON_MEMORY_REGION(bytes, size);
        if (zero) std::memset(bytes, 0, size);
        return bytes;
    }

    void Put(std::uint8_t* bytes, std::size_t capacity) {
        ASAN_POISON_MEMORY_REGION(bytes, capacity);
        std::array<std::uint8_t*, kShelfBlocks + 1> evicted{};
        std::size_t evictedCount = 0;
        {
            std::lock_guard lock(mutex_);
            while (count_ > 0 && (count_ == kShelfBlocks || Held() + capacity > kShelfBytes))
                evicted[evictedCount++] = RemoveAt(0).bytes;
            blocks_[count_++] = {bytes, capacity};
        }
        for (std::size_t i = 0; i < evictedCount; ++i) std::free(evicted[i]);
    }

private:
    struct Shelved {
        std::uint8_t* bytes = nullptr;
        std::size_t capacity = 0;
    };
    // Both with the mutex held.
    Shelved RemoveAt(std::size_t index) {
        const Shelved removed = blocks_[index];
        for (std::size_t i = index + 1; i < count_; ++i) blocks_[i - 1] = blocks_[i];
        --count_;
        return removed;
    }
    std::size_t Held() const {
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < count_; ++i) bytes += blocks_[i].capacity;
        return bytes;
    }

    std::mutex mutex_;
    std::array<Shelved, kShelfBlocks> blocks_{};
    std::size_t count_ = 0;
};

// Never destroyed: a picture held by another static object may give its block back while the
// program exits. What the shelf holds then stays reachable, so leak checkers do not count it.
Shelf& TheShelf() {
    static Shelf* const shelf = new Shelf;
    return *shelf;
}

}  // namespace

void PixelBlockRelease::operator()(std::uint8_t* bytes) const {
    if (capacity >= kShelvedFrom && capacity <= kShelfBytes)
        TheShelf().Put(bytes, capacity);
    else
        std::free(bytes);
}

PixelBuffer::Block PixelBuffer::Allocate(std::size_t size, Zeroed zeroed) {
    if (size == 0) return Block();
    const bool zero = zeroed == Zeroed::Yes;
    std::size_t capacity = size;
    std::uint8_t* bytes = size >= kShelvedFrom ? TheShelf().Take(size, zero, capacity) : nullptr;
    if (bytes == nullptr) {
        bytes = static_cast<std::uint8_t*>(zero ? std::calloc(size, 1) : std::malloc(size));
        if (bytes == nullptr) throw std::bad_alloc();
        capacity = size;
    }
    return Block(bytes, PixelBlockRelease{capacity});
}

}  // namespace quillane
