#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Result.h"

namespace quillane {

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using ReadStream = std::unique_ptr<std::FILE, StreamCloser>;

// A regular file opened for reading, a piece at a time: a reader that needs only the start of a
// large file reads only that.
class ReadableFile {
public:
    // Opens a regular file. Fails, saying why, on a missing file (kind NotFound), a folder, pipe,
    // device or socket (NotRegularFile, refused before it is opened, so nothing waits on it), or
    // a file that cannot be opened.
    static Result<ReadableFile> Open(const std::filesystem::path& file);
    ~ReadableFile();
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&&) = delete;
    ReadableFile(const ReadableFile&) = delete;

    // Its size when it was opened.
    std::uint64_t Size() const { return size_; }
    // Reads on from `bytes.size()` until `bytes` holds `count` bytes, or the whole file when that
    // is less. Fails on a read error or a file that shrank below the bytes asked for.
    Status ReadUpTo(std::vector<std::uint8_t>& bytes, std::uint64_t count) const;

private:
    ReadableFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Reads a whole regular file. Fails, saying why, as ReadableFile::Open does, on a read error, or
// on a file larger than `maxBytes` (kind TooLarge).
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file, std::uint64_t maxBytes = UINT32_MAX);

// Writes `bytes` as the whole content of `file`, keeping the file system's rules. The bytes go to
// a new temporary file beside the target, which replaces it only once every byte is on disk, so
// a failed save leaves an existing file as it was. The temporary file has no name where the file
// system allows (it cannot outlive the program, however the program ends); elsewhere it has a
// hidden name with the process id, and a save into a folder removes those that programs which
// are gone left there. A target the user may not write is refused,
// as any program's write to it would be. A writable target in a folder the user cannot write
// (where no temporary file can be made) is written in place, after room for the new bytes has
// been reserved. A symbolic link at the name is replaced by the new file, never followed: the
// file it leads to stays as it was. The failure carries the system's reason ("Permission denied").
Status WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Removes the temporary files of the saves under way. Safe to call from a signal handler, so a
// program that is interrupted leaves none behind.
void RemoveTemporaryFiles();

}  // namespace quillane
