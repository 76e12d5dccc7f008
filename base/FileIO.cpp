#include "base/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <random>

namespace quillane {
namespace fs = std::filesystem;

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// What a file that is not a regular file is, as a message names it.
const char* KindOfFile(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

}  // namespace

Result<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& file, std::uint64_t maxBytes) {
    // Opening a named pipe or a device for reading can wait for ever (for a writer, for a line),
    // and a socket cannot be opened at all: anything but a regular file is refused by what it is
    // before it is opened, and the open never waits, should the name change hands in between.
    struct stat info {};
    const auto notFound = [] {
        return Fail(errno == ENOENT || errno == ENOTDIR ? "File not found" : std::strerror(errno));
    };
    const auto kindFailure = [&]() -> std::optional<Failure> {
        if (S_ISDIR(info.st_mode)) return Fail("is a folder");
        if (!S_ISREG(info.st_mode)) return Fail(std::string(KindOfFile(info.st_mode)) + ", not a regular file");
        return std::nullopt;
    };
    if (::stat(file.c_str(), &info) != 0) return notFound();
    if (std::optional<Failure> wrongKind = kindFailure()) return *wrongKind;
    // Read-only, so that a read-only file loads.
    FileDescriptor input(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (input.Get() < 0) return notFound();
    if (::fstat(input.Get(), &info) != 0) return Fail(std::strerror(errno));
    if (std::optional<Failure> wrongKind = kindFailure()) return *wrongKind;
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        return Fail("larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(input.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Fail(std::strerror(errno));
        if (got == 0) return Fail("the file shrank while it was read");
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

namespace {

Failure SystemFailure(int error) {
    return Fail(std::strerror(error));
}

// The temporary files being written, for RemoveTemporaryFiles. A signal handler may read the
// table at any moment: a slot's path is only read while its state says it is complete.
enum SlotState : int { kFree, kFilling, kHeld };
struct TemporarySlot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX] = {};
};
// More than the saves a program runs at once (one per worker thread).
constexpr int kTemporarySlotCount = 64;
TemporarySlot gTemporaries[kTemporarySlotCount];
static_assert(std::atomic<int>::is_always_lock_free);

// The hidden temporary name for `target`: ".NAME.XXXXXXXX.tmp", with NAME shortened (at a
// character boundary) where the whole would be longer than the folder allows.
std::string TemporaryName(const fs::path& folder, const std::string& targetName, std::uint32_t number) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", number);
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : 255;
    const std::size_t room = nameMax - 1 - std::strlen(suffix);
    std::size_t keep = std::min(targetName.size(), room);
    // Never end in the middle of a UTF-8 sequence.
    while (keep > 0 && keep < targetName.size() && (static_cast<unsigned char>(targetName[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    return "." + targetName.substr(0, keep) + suffix;
}

// A new temporary file beside a target, known to RemoveTemporaryFiles while it exists and removed
// when it goes away unless it has been renamed over the target.
class TemporaryFile {
public:
    // Creates the file; `Created` says whether that worked, `Error` why not.
    TemporaryFile(const fs::path& target, mode_t mode) {
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        std::random_device random;
        for (int attempt = 0; attempt < 16; ++attempt) {
            path_ = folder / TemporaryName(folder, target.filename().string(), random());
            // Known before it exists, so that an interruption right after its creation removes it.
            Register();
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ >= 0) return;
            error_ = errno;
            Unregister();
            if (error_ != EEXIST) break;
        }
        path_.clear();
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
        Unregister();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Created() const { return fd_ >= 0; }
    int Error() const { return error_; }
    int Descriptor() const { return fd_; }

    // Closes the file and renames it over `target`; the system's error number, or 0.
    int ReplaceTarget(const fs::path& target) {
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0) return errno;
        if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
        path_.clear();
        return 0;
    }

private:
    void Register() {
        const std::string& text = path_.native();
        if (text.size() >= PATH_MAX) return;
        for (TemporarySlot& candidate : gTemporaries) {
            int expected = kFree;
            if (candidate.state.compare_exchange_strong(expected, kFilling)) {
                std::memcpy(candidate.path, text.c_str(), text.size() + 1);
                candidate.state.store(kHeld);
                slot_ = &candidate;
                return;
            }
        }
    }
    void Unregister() {
        if (slot_ == nullptr) return;
        slot_->state.store(kFilling);
        slot_->state.store(kFree);
        slot_ = nullptr;
    }

    fs::path path_;
    int fd_ = -1;
    int error_ = 0;
    TemporarySlot* slot_ = nullptr;
};

// Writes every byte to `fd` from its current offset; the system's error number, or 0.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return errno;
        if (wrote == 0) return EIO;
        done += static_cast<std::size_t>(wrote);
    }
    return 0;
}

// The target written over in place, for a folder that takes no new file. Room for the new bytes
// is reserved first, so a full disk or a size limit is found before the old content is touched.
Status WriteInPlace(const fs::path& target, std::span<const std::uint8_t> bytes) {
    // Never through a link put there since the target was looked at.
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.Get() < 0) return SystemFailure(errno);
    if (!bytes.empty()) {
        const int reserved = ::posix_fallocate(file.Get(), 0, static_cast<off_t>(bytes.size()));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) return SystemFailure(reserved);
    }
    if (const int error = WriteAll(file.Get(), bytes)) return SystemFailure(error);
    if (::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(file.Get()) != 0) {
        return SystemFailure(errno);
    }
    return {};
}

}  // namespace

Status WriteFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes) {
    // What stands at the name is replaced, a symbolic link as well: following it would let whoever
    // may put a link in a shared folder choose which file of the user's a save overwrites.
    struct stat existing {};
    const bool nameTaken = ::lstat(file.c_str(), &existing) == 0;
    const bool fileExists = nameTaken && !S_ISLNK(existing.st_mode);
    if (fileExists) {
        if (S_ISDIR(existing.st_mode)) return SystemFailure(EISDIR);
        if (!S_ISREG(existing.st_mode)) return Fail("not a regular file");
        // A rename would replace even a write-protected file: refuse it as a write would be.
        if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return SystemFailure(errno);
    }

    // The new file gets the replaced file's permissions, or the usual ones under the process umask.
    TemporaryFile temporary(file, fileExists ? (existing.st_mode & 07777) : 0666);
    if (!temporary.Created()) {
        const int why = temporary.Error();
        if (fileExists && (why == EACCES || why == EPERM)) return WriteInPlace(file, bytes);
        return SystemFailure(why);
    }
    // The mode given to open() is cut by the umask; the target's own must be kept whole, and so
    // must its owner where the user may give it (an administrator saving over a user's sheet).
    if (fileExists) {
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
            [[maybe_unused]] const int kept = ::fchown(temporary.Descriptor(), existing.st_uid, existing.st_gid);
        }
        ::fchmod(temporary.Descriptor(), existing.st_mode & 07777);
    }
    if (const int why = WriteAll(temporary.Descriptor(), bytes)) return SystemFailure(why);
    if (::fsync(temporary.Descriptor()) != 0) return SystemFailure(errno);
    if (const int why = temporary.ReplaceTarget(file)) return SystemFailure(why);
    return {};
}

void RemoveTemporaryFiles() {
    for (TemporarySlot& slot : gTemporaries) {
        if (slot.state.load() == kHeld) ::unlink(slot.path);
    }
}

}  // namespace quillane
