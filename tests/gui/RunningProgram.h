#pragma once
// The built program run as a user runs it, for the tests that drive it on the display.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "fixtures/TestPaths.h"

namespace quillane::test {

// The program started in a folder of its own, killed if a test leaves it running.
class RunningProgram {
public:
    // `environment` is one extra NAME=value setting, or empty; `argument` the program's one
    // argument, or empty; `executable` the built program unless a copy is given.
    explicit RunningProgram(const std::filesystem::path& folder, std::string environment = {},
                            const std::string& argument = {},
                            const std::filesystem::path& executable = ExecutablePath()) {
        const std::string program = executable.string();
        // The program keeps its recent pictures in the user's configuration folder: a test run
        // keeps them in its own folder, never in the account's real one (a test that names
        // XDG_CONFIG_HOME in `environment` still chooses).
        const std::string config = (std::filesystem::absolute(folder) / ".config").string();
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0) _exit(127);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            if (!environment.empty()) putenv(environment.data());
            if (argument.empty()) {
                execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            } else {
                execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
            }
            _exit(127);
        }
    }
    ~RunningProgram() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t Pid() const { return pid_; }
    // The exit status, or nothing while the program is still running after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!status_) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            } else if (std::chrono::steady_clock::now() >= end) {
                break;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// A copy of the built program and its bundled data in `folder`, so that what it writes there
// (quick saves) stays with the test. Returns the copy's executable.
inline std::filesystem::path CopyProgram(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path build = ExecutablePath().parent_path();
    fs::copy_file(ExecutablePath(), folder / "quillane");
    for (const char* data : {"Data", "data"}) {
        fs::create_directories(folder / data);
        for (const fs::directory_entry& entry : fs::directory_iterator(build / data)) {
            if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / data / entry.path().filename());
        }
    }
    return folder / "quillane";
}

}  // namespace quillane::test
