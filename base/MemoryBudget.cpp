/*
 * Counts the bytes taken under one mutex: Reserve blocks until its amount fits, and the move-only
 * Reservation it returns gives the bytes back through Give, which wakes the waiters.
 */
#include "base/MemoryBudget.h"

#include <utility>

namespace quillane {

MemoryBudget::Reservation::Reservation(Reservation&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

MemoryBudget::Reservation& MemoryBudget::Reservation::operator=(Reservation&& other) noexcept {
    if (this != &other) {
        Release();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

void MemoryBudget::Reservation::Release() {
    if (budget_ != nullptr) budget_->Give(bytes_);
    budget_ = nullptr;
    bytes_ = 0;
}

Result<MemoryBudget::Reservation> MemoryBudget::Reserve(std::uint64_t bytes) {
    if (bytes > total_) return Fail(FailureKind::TooLarge, "more than the whole budget");
    std::unique_lock lock(mutex_);
    // taken_ never exceeds total_, so this subtraction cannot wrap, while taken_ + bytes could.
    released_.wait(lock, [&] { return total_ - taken_ >= bytes; });
    taken_ += bytes;
    return Reservation(this, bytes);
}

void MemoryBudget::Give(std::uint64_t bytes) {
    {
        std::lock_guard lock(mutex_);
        taken_ -= bytes;
    }
    // Waiters want different amounts, so waking just one could pick a thread that still lacks
    // room.
    released_.notify_all();
}

}  // namespace quillane
