#pragma once
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace quillane {

// What sort of failure it was, for a caller that acts on it (says "no such file", exits with a
// status, asks before retrying); the reason stays the words a user reads. Most failures have no
// kind a caller needs.
enum class FailureKind {
    Unspecified,
    NotFound,        // no file (or folder) of that name
    NotRegularFile,  // a folder, a pipe, a device or a socket where a file was wanted
    Unsupported,     // a kind of file, or a variant of a format, the program does not read
    Damaged,         // data that breaks its format's rules
    TooLarge,        // more than a limit allows (pixels, bytes, memory)
    OutOfMemory,
};

// Why something failed, in words a user can read ("Permission denied", "not a PNG picture"), and
// of what kind.
struct Failure {
    std::string reason;
    FailureKind kind = FailureKind::Unspecified;
};

inline Failure Fail(std::string reason) {
    return Failure{std::move(reason)};
}
inline Failure Fail(FailureKind kind, std::string reason) {
    return Failure{std::move(reason), kind};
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

    // The reason, its kind, or both; only for a failed result.
    const std::string& error() const { return failure().reason; }
    FailureKind kind() const { return failure().kind; }
    const Failure& failure() const {
        assert(!ok());
        return std::get<1>(state_);
    }

private:
    std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), failure_(std::move(failure)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return failure().reason; }
    FailureKind kind() const { return failure().kind; }
    const Failure& failure() const {
        assert(!ok());
        return failure_;
    }

private:
    bool failed_ = false;
    Failure failure_;
};

using Status = Result<void>;

}  // namespace quillane
