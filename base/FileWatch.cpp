/*
 * Turns inotify events on folders into a list of files that have stopped changing, and remembers
 * which file versions failed to load. TakeSettled drives the watch: it drains the queued events
 * into pending_, moves the quiet entries out, and otherwise sleeps in poll until one may be due.
 * BrokenVersions is separate and works only from file stamps and the times its caller passes in.
 */
#include "base/FileWatch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace quillane {

namespace fs = std::filesystem;

namespace {

// Everything that can leave a file with other content: writes, a new file or one renamed into
// place, and removal (a rename-style save removes the old file first).
constexpr std::uint32_t kFolderEvents =
    IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ATTRIB;

// Events are matched by comparing paths, so a watched file needs the same spelling as its folder
// joined with the event's name: "a/../b.txt" under /home becomes "/home/b.txt".
fs::path Absolute(const fs::path& file) {
    std::error_code error;
    fs::path absolute = fs::absolute(file, error);
    return error ? file : absolute.lexically_normal();
}

}  // namespace

FileStamp StampOf(const fs::path& file) {
    std::error_code error;
    FileStamp stamp;
    stamp.modified = fs::last_write_time(file, error);
    if (error) return {};
    stamp.size = fs::file_size(file, error);
    stamp.exists = !error;
    return stamp;
}

FileWatch::FileWatch() : handle_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FileWatch::~FileWatch() {
    if (handle_ >= 0) ::close(handle_);
}

void FileWatch::Add(const fs::path& file) {
    if (!Working()) return;
    const fs::path absolute = Absolute(file);
    if (std::find(files_.begin(), files_.end(), absolute) != files_.end()) return;
    // inotify returns the same descriptor for a folder it already watches, so two files in one
    // folder share an entry in folders_.
    const int folder = inotify_add_watch(handle_, absolute.parent_path().c_str(), kFolderEvents);
    if (folder < 0) return;
    folders_[folder] = absolute.parent_path();
    files_.push_back(absolute);
}

void FileWatch::Clear() {
    // Events already queued for these descriptors are still read later; ReadNotifications drops
    // them because folders_ no longer knows the descriptor.
    for (const auto& [folder, path] : folders_) inotify_rm_watch(handle_, folder);
    folders_.clear();
    files_.clear();
    pending_.clear();
}

void FileWatch::ReadNotifications(Clock::time_point now) {
    alignas(inotify_event) std::array<char, 16 * 1024> buffer;
    for (;;) {
        const ssize_t got = ::read(handle_, buffer.data(), buffer.size());
        // The handle is non-blocking, so an empty queue ends the loop with an error instead of
        // waiting.
        if (got <= 0) return;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // Advance before the checks below, or a skipped event would be read again for ever.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = folders_.find(event->wd);
            if (folder == folders_.end() || event->len == 0) continue;
            const fs::path file = folder->second / event->name;
            if (std::find(files_.begin(), files_.end(), file) == files_.end()) continue;
            // A further event overwrites the entry, so a burst of writes restarts the wait and
            // still yields one report.
            pending_[file] = {now, StampOf(file)};
        }
    }
}

std::vector<fs::path> FileWatch::Settled(Clock::time_point now) {
    std::vector<fs::path> settled;
    for (auto it = pending_.begin(); it != pending_.end();) {
        Pending& pending = it->second;
        if (now - pending.lastChange < kSettleTime) {
            ++it;
            continue;
        }
        // Quiet for the settle time; the file must also look as it did then.
        const FileStamp stamp = StampOf(it->first);
        // A deleted file stays pending, looked at again every settle time, and is reported only
        // once it exists again and holds still.
        if (!stamp.exists || stamp != pending.stamp) {
            pending = {now, stamp};
            ++it;
            continue;
        }
        settled.push_back(it->first);
        it = pending_.erase(it);
    }
    return settled;
}

std::vector<fs::path> FileWatch::TakeSettled(std::chrono::milliseconds wait) {
    if (!Working()) return {};
    const Clock::time_point end = Clock::now() + wait;
    for (;;) {
        const Clock::time_point now = Clock::now();
        ReadNotifications(now);
        std::vector<fs::path> settled = Settled(now);
        // With a wait of 0, `end` is not after `now`, so the loop looks once and never sleeps.
        if (!settled.empty() || now >= end) return settled;
        // Sleep until a notification comes, the earliest pending file may have settled, or the
        // wait is over.
        Clock::time_point wake = end;
        for (const auto& [file, pending] : pending_) wake = std::min(wake, pending.lastChange + kSettleTime);
        // Rounded up: 0.4 ms cut to 0 would make poll return at once and the loop spin until the
        // time had passed.
        const auto timeout = std::chrono::ceil<std::chrono::milliseconds>(std::max(wake - now, Clock::duration{}));
        pollfd poller{handle_, POLLIN, 0};
        if (::poll(&poller, 1, static_cast<int>(timeout.count())) < 0) return {};  // a signal
    }
}

void BrokenVersions::Failed(const fs::path& file, Clock::time_point since) {
    const FileStamp stamp = StampOf(file);
    const auto known = versions_.find(file);
    if (known != versions_.end() && known->second.stamp == stamp) return;
    versions_[file] = {stamp, since, false};
}

std::vector<fs::path> BrokenVersions::Due(Clock::time_point now) {
    std::vector<fs::path> due;
    for (auto& [file, version] : versions_) {
        if (version.reported || now - version.since < FileWatch::kFailureQuiet) continue;
        const FileStamp stamp = StampOf(file);
        // Rewritten since the failure, so the quiet period starts over: failed at 0 s, rewritten
        // at 0.6 s and noticed here at 1 s, it is due at 2 s at the earliest.
        if (stamp != version.stamp) {
            version = {stamp, now, false};
            continue;
        }
        // The entry stays in the map, so that Failed recognises the same stamp and does not have
        // it reported again.
        version.reported = true;
        due.push_back(file);
    }
    return due;
}

bool BrokenVersions::Waiting() const {
    return std::any_of(versions_.begin(), versions_.end(), [](const auto& entry) { return !entry.second.reported; });
}

}  // namespace quillane
