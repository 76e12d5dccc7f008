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
    // How long a version of a watched file that does not load must stay unchanged before it is
    // reported: a program writing in place may truncate the file and pause between chunks for
    // longer than the settle time.
    static constexpr std::chrono::seconds kFailureQuiet{1};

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

// The watched files whose latest version did not load, so that each broken version is reported
// once, and only after it has stayed unchanged for FileWatch::kFailureQuiet: a slow save that
// pauses is not reported at every pause.
class BrokenVersions {
public:
    using Clock = std::chrono::steady_clock;

    // `file`, as it is now, did not load; it has held still since `since`. A version already
    // known keeps its wait and whether it was reported.
    void Failed(const std::filesystem::path& file, Clock::time_point since);
    // `file` loaded: a later failure is a new version.
    void Loaded(const std::filesystem::path& file) { versions_.erase(file); }
    // The files whose broken version has stayed unchanged for the quiet period, each version
    // once; a file written again meanwhile waits anew.
    std::vector<std::filesystem::path> Due(Clock::time_point now);
    // Whether any broken version still waits to be reported.
    bool Waiting() const;
    void Clear() { versions_.clear(); }

private:
    struct Version {
        FileStamp stamp;
        Clock::time_point since;
        bool reported = false;
    };
    std::map<std::filesystem::path, Version> versions_;
};

}  // namespace quillane
