#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <vector>

namespace quillane {

// Size and modification time of a file; `exists` is false for a file that cannot be looked at.
struct FileStamp {
    bool exists = false;
    std::filesystem::file_time_type modified{};
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::filesystem::path& file);

// Tells when files change on disk, through the kernel's file-system notifications rather than by
// looking again and again. Each file's folder is watched, so a program that saves by writing a new
// file and renaming it over the old one is seen like one that writes in place. A changed file is
// reported once it has held still, neither notified nor different in size or time, for
// kSettleTime: a file still being written is not read half-way.
class FileWatch {
public:
    static constexpr std::chrono::milliseconds kSettleTime{150};

    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // False when the kernel gave no notification handle; the watch then reports nothing.
    bool Working() const { return handle_ >= 0; }
    void Add(const std::filesystem::path& file);
    // Forgets every file.
    void Clear();
    // Whether any file is watched.
    bool Watching() const { return !files_.empty(); }
    // The files that changed since they were added or last reported and have since held still,
    // each once. Waits up to `wait` for that to happen (0: only looks); a signal ends the wait.
    std::vector<std::filesystem::path> TakeSettled(std::chrono::milliseconds wait = {});

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        Clock::time_point lastChange;
        FileStamp stamp;
    };

    void ReadNotifications(Clock::time_point now);
    std::vector<std::filesystem::path> Settled(Clock::time_point now);

    int handle_ = -1;
    // Folder watch descriptors and the watched files' names in each.
    std::map<int, std::filesystem::path> folders_;
    std::vector<std::filesystem::path> files_;
    std::map<std::filesystem::path, Pending> pending_;
};

}  // namespace quillane
