#include "base/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

}  // namespace

Result<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& file, std::uint64_t maxBytes) {
    // Read-only, so that a read-only file loads.
    FileDescriptor input(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.Get() < 0) return Fail(errno == ENOENT || errno == ENOTDIR ? "File not found" : std::strerror(errno));
    struct stat info {};
    if (::fstat(input.Get(), &info) != 0) return Fail(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return Fail("is a folder");
    if (!S_ISREG(info.st_mode)) return Fail("not a regular file");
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

AtomicFile::AtomicFile(fs::path target) : target_(std::move(target)) {
    // Saving over a symbolic link updates the file it points to and keeps the link.
    std::error_code error;
    if (fs::is_symlink(target_, error)) {
        fs::path resolved = fs::weakly_canonical(target_, error);
        if (!error) target_ = std::move(resolved);
    }
}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open() {
    Discard();
    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    // A new file per attempt (O_EXCL), so an existing file is never written into. It gets the
    // target's permissions if the target exists, else the usual ones under the process umask.
    struct stat existing {};
    const bool targetExists = ::stat(target_.c_str(), &existing) == 0;
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Hidden, beside the target: ".sheet.bmp.<random>.tmp".
        std::string name = ".";
        name += target_.filename().string();
        name += '.';
        name += std::to_string(random());
        name += ".tmp";
        fs::path candidate = folder / name;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        temporary_ = std::move(candidate);
        if (targetExists && S_ISREG(existing.st_mode)) ::fchmod(fd, existing.st_mode & 07777);
        stream_ = ::fdopen(fd, "wb");
        if (stream_ == nullptr) {
            ::close(fd);
            Discard();
            return false;
        }
        return true;
    }
    return false;
}

bool AtomicFile::Write(std::span<const std::uint8_t> bytes) {
    return stream_ != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size();
}

bool AtomicFile::Commit() {
    if (stream_ == nullptr) return false;
    const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_) && ::fsync(::fileno(stream_)) == 0;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!written || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void AtomicFile::Discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool WriteFileAtomically(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    AtomicFile file{fs::path(fileName)};
    return file.Open() && file.Write(bytes) && file.Commit();
}

}  // namespace quillane
