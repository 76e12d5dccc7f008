#include "base/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <utility>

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

Result<ReadableFile> ReadableFile::Open(const fs::path& file) {
    // Opening a named pipe or a device for reading can wait for ever (for a writer, for a line),
    // and a socket cannot be opened at all: anything but a regular file is refused by what it is
    // before it is opened, and the open never waits, should the name change hands in between.
    struct stat info {};
    const auto notFound = [] {
        if (errno == ENOENT || errno == ENOTDIR) return Fail(FailureKind::NotFound, "File not found");
        return Fail(std::strerror(errno));
    };
    const auto kindFailure = [&]() -> std::optional<Failure> {
        if (S_ISDIR(info.st_mode)) return Fail(FailureKind::NotRegularFile, "is a folder");
        if (!S_ISREG(info.st_mode))
            return Fail(FailureKind::NotRegularFile, std::string(KindOfFile(info.st_mode)) + ", not a regular file");
        return std::nullopt;
    };
    if (::stat(file.c_str(), &info) != 0) return notFound();
    if (std::optional<Failure> wrongKind = kindFailure()) return *wrongKind;
    // Read-only, so that a read-only file loads.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return notFound();
    ReadableFile opened(fd, 0);
    if (::fstat(fd, &info) != 0) return Fail(std::strerror(errno));
    if (std::optional<Failure> wrongKind = kindFailure()) return *wrongKind;
    if (info.st_size < 0) return Fail(FailureKind::NotRegularFile, "a file of no size");
    opened.size_ = static_cast<std::uint64_t>(info.st_size);
    return opened;
}

ReadableFile::~ReadableFile() {
    if (fd_ >= 0) ::close(fd_);
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

Status ReadableFile::ReadUpTo(std::vector<std::uint8_t>& bytes, std::uint64_t count) const {
    const std::size_t start = bytes.size();
    const std::size_t wanted = static_cast<std::size_t>(std::min(count, size_));
    if (wanted <= start) return {};
    bytes.resize(wanted);
    std::size_t done = start;
    while (done < wanted) {
        const ssize_t got = ::pread(fd_, bytes.data() + done, wanted - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            bytes.resize(start);
            return Fail(std::strerror(error));
        }
        if (got == 0) {
            bytes.resize(start);
            return Fail("the file shrank while it was read");
        }
        done += static_cast<std::size_t>(got);
    }
    return {};
}

Result<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& file, std::uint64_t maxBytes) {
    Result<ReadableFile> input = ReadableFile::Open(file);
    if (!input) return input.failure();
    if (input->Size() > maxBytes)
        return Fail(FailureKind::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(input->Size()));
    if (Status read = input->ReadUpTo(bytes, input->Size()); !read) return read.failure();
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

// The hidden name of a temporary file for `target`: ".NAME.PID.XXXXXXXX.tmp", with the id of the
// process that made it and a random number, NAME shortened (at a character boundary) where the
// whole would be longer than the folder allows. The process id lets a later program tell the
// files of a program that was killed outright (kill -9, a crash) from those still being written.
std::string TemporaryName(const fs::path& folder, const std::string& targetName, std::uint32_t number) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%ld.%08x.tmp", static_cast<long>(::getpid()), number);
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

// The process that made a temporary file, read from its name; none for a name TemporaryName does
// not give.
std::optional<pid_t> TemporaryOwner(std::string_view name) {
    constexpr std::string_view kEnd = ".tmp";
    constexpr std::size_t kNumberDigits = 8;
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(kEnd)) return std::nullopt;
    name.remove_suffix(kEnd.size());
    if (name.size() < kNumberDigits + 1) return std::nullopt;
    const std::string_view number = name.substr(name.size() - kNumberDigits);
    if (!std::all_of(number.begin(), number.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    name.remove_suffix(kNumberDigits);
    if (name.back() != '.') return std::nullopt;
    name.remove_suffix(1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view digits = name.substr(dot + 1);
    long owner = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), owner);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || owner <= 0)
        return std::nullopt;
    return static_cast<pid_t>(owner);
}

struct DirectoryCloser {
    void operator()(DIR* listing) const { ::closedir(listing); }
};

// Removes the temporary files that programs which are gone left in `folder`, once per folder in a
// program's life (a batch saves thousands of files into one folder). A file is left alone while
// its process lives, and while any process holds the lock its writer takes: on a folder shared
// with another machine, a process id says nothing about the program that wrote the file.
void RemoveStaleTemporaries(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return;
    {
        static std::mutex mutex;
        static std::set<std::pair<dev_t, ino_t>> swept;
        std::lock_guard lock(mutex);
        if (!swept.emplace(info.st_dev, info.st_ino).second) return;
    }
    const std::unique_ptr<DIR, DirectoryCloser> listing(::opendir(folder.c_str()));
    if (!listing) return;
    const int folderFd = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::optional<pid_t> owner = TemporaryOwner(entry->d_name);
        if (!owner || *owner == ::getpid()) continue;
        if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;
        FileDescriptor file(
            ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat found {};
        if (file.Get() < 0 || ::fstat(file.Get(), &found) != 0 || !S_ISREG(found.st_mode)) continue;
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        ::unlinkat(folderFd, entry->d_name, 0);
    }
}

// Whether a file opened unnamed can be given a name: linkat reaches it through /proc.
bool UnnamedFilesCanBeLinked() {
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    return procMounted;
}

// A new temporary file beside a target, removed when it goes away unless it has taken the
// target's place. Where the file system allows it is unnamed (O_TMPFILE): it has no name until it
// is complete, so nothing of it can outlive the program, whatever ends it. Elsewhere it has a
// hidden name, known to RemoveTemporaryFiles while it exists, and a later program removes it
// should this one be killed outright.
class TemporaryFile {
public:
    // Creates the file; `Created` says whether that worked, `Error` why not.
    TemporaryFile(const fs::path& target, mode_t mode)
        : folder_(target.has_parent_path() ? target.parent_path() : fs::path(".")),
          targetName_(target.filename().string()) {
        RemoveStaleTemporaries(folder_);
        if (UnnamedFilesCanBeLinked()) fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        for (int attempt = 0; fd_ < 0 && attempt < 16; ++attempt) {
            path_ = NewHiddenName();
            // Known before it exists, so that an interruption right after its creation removes it.
            Register();
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ >= 0) break;
            error_ = errno;
            Unregister();
            path_.clear();
            if (error_ != EEXIST) return;
        }
        // Held until the program ends, so no other program takes the file for a dead one's.
        if (fd_ >= 0) ::flock(fd_, LOCK_EX | LOCK_NB);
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

    // Puts the complete file in the target's place; the system's error number, or 0. `nameTaken`
    // says whether something stood at the target's name when the save began.
    int ReplaceTarget(const fs::path& target, bool nameTaken) {
        if (path_.empty()) {
            // An unnamed file takes a free name at once. A link never replaces what stands at a
            // name, so over an existing file it is linked to a hidden name and renamed from there:
            // the hidden name exists only between those two steps.
            if (!nameTaken) {
                const int linked = LinkTo(target);
                if (linked != EEXIST) return Closed(linked);
            }
            for (int attempt = 0; path_.empty() && attempt < 16; ++attempt) {
                path_ = NewHiddenName();
                Register();
                if (const int linked = LinkTo(path_); linked != 0) {
                    Unregister();
                    path_.clear();
                    if (linked != EEXIST) return Closed(linked);
                }
            }
            if (path_.empty()) return Closed(EEXIST);
        }
        if (const int closed = Closed(0)) return closed;
        if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
        path_.clear();
        return 0;
    }

private:
    fs::path NewHiddenName() const {
        static thread_local std::mt19937 random{std::random_device{}()};
        return folder_ / TemporaryName(folder_, targetName_, static_cast<std::uint32_t>(random()));
    }

    // Gives the unnamed file `name`; the system's error number, or 0.
    int LinkTo(const fs::path& name) const {
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
        if (::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) return errno;
        return 0;
    }

    // Closes the file; `error` when it is not 0, else the close's own error number, or 0.
    int Closed(int error) {
        const int closed = ::close(fd_);
        fd_ = -1;
        if (error != 0) return error;
        return closed != 0 ? errno : 0;
    }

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

    fs::path folder_;
    std::string targetName_;
    fs::path path_;  // the hidden name; empty while the file is unnamed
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
    if (const int why = temporary.ReplaceTarget(file, nameTaken)) return SystemFailure(why);
    return {};
}

void RemoveTemporaryFiles() {
    for (TemporarySlot& slot : gTemporaries) {
        if (slot.state.load() == kHeld) ::unlink(slot.path);
    }
}

}  // namespace quillane
