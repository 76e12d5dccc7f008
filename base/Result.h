#pragma once
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace quillane {

// Why something failed, in words a user can read ("Permission denied", "not a PNG picture").
struct Failure {
    std::string reason;
};

inline Failure Fail(std::string reason) {
    return Failure{std::move(reason)};
}

// The one way a failure crosses a function boundary in this program: either the value or the
// reason it could not be had. `Result<void>` is a plain success or failure.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The reason; only for a failed result.
    const std::string& error() const {
        assert(!ok());
        return std::get<1>(state_).reason;
    }

private:
    std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), reason_(std::move(failure.reason)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const {
        assert(!ok());
        return reason_;
    }

private:
    bool failed_ = false;
    std::string reason_;
};

using Status = Result<void>;

}  // namespace quillane
