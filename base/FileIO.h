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

// Reads a whole regular file. Fails, saying why, on a missing file, a folder, a read error, or a
// file larger than `maxBytes`.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file, std::uint64_t maxBytes = UINT32_MAX);

// A file that appears whole or not at all. The bytes go to a new temporary file in the target's
// folder, which replaces the target only in Commit, after every byte has been written and flushed
// to disk. Until then an existing target stays as it was; an uncommitted temporary file is removed
// when the object goes away. A target that is a symbolic link is followed: the file it names is
// replaced, the link stays.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false when the folder does not take it.
    bool Open();
    // The open temporary file, for writers that want a C stream (libpng).
    std::FILE* Stream() const { return stream_; }
    bool Write(std::span<const std::uint8_t> bytes);
    // Flushes, closes and renames over the target. False (and the target untouched) when any
    // earlier write or the flush failed.
    bool Commit();

private:
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* stream_ = nullptr;
};

// Writes `bytes` as the whole content of `fileName` through an AtomicFile.
bool WriteFileAtomically(const std::string& fileName, std::span<const std::uint8_t> bytes);

}  // namespace quillane
