#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "base/Result.h"

namespace quillane {

// Bytes that several threads share, taken before they allocate and given back when they free:
// a thread that asks for more than is free waits until enough is given back, so the memory of
// the whole process stays within the budget however many threads there are.
class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t bytes) : total_(bytes) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // Bytes taken from a budget until it is destroyed or released; an empty one holds nothing.
    class Reservation {
    public:
        Reservation() = default;
        Reservation(Reservation&& other) noexcept;
        Reservation& operator=(Reservation&& other) noexcept;
        ~Reservation() { Release(); }
        void Release();
        std::uint64_t Bytes() const { return bytes_; }

    private:
        friend class MemoryBudget;
        Reservation(MemoryBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
        MemoryBudget* budget_ = nullptr;
        std::uint64_t bytes_ = 0;
    };

    // Takes `bytes`, waiting while other reservations leave too little free. Fails at once (kind
    // TooLarge) for more than the whole budget, which no waiting would make room for.
    Result<Reservation> Reserve(std::uint64_t bytes);

    std::uint64_t Total() const { return total_; }

private:
    void Give(std::uint64_t bytes);

    const std::uint64_t total_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::uint64_t taken_ = 0;
};

}  // namespace quillane
