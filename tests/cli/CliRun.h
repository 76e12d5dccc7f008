#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fixtures/TestPaths.h"

namespace quillane::test {

struct CliRun {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs `program` with `arguments` (shell words) in `folder`, after the shell command `before` if
// one is given (a limit, say).
inline CliRun RunProgramIn(const std::filesystem::path& program, const std::filesystem::path& folder,
                           const std::string& arguments, const std::string& before = "") {
    CliRun run;
    const std::string command = "cd '" + folder.string() + "' && " + (before.empty() ? "" : before + " && ") + "'" +
                                program.string() + "' " + arguments + " 2>&1 </dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The same with the built program.
inline CliRun RunQuillaneIn(const std::filesystem::path& folder, const std::string& arguments,
                            const std::string& before = "") {
    return RunProgramIn(ExecutablePath(), folder, arguments, before);
}

inline std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace quillane::test
