/*
 * Gives the platform classes their shared answers about the program and its files; the file checks
 * turn errors into false instead of throwing.
 */
#include "shell/platform/Platform.h"

#include <system_error>

#include "Version.h"
#include "shell/Paths.h"

namespace quillane {
namespace fs = std::filesystem;

fs::path Platform::ExecutablePath() { return ExecutableFile(); }

std::string Platform::VersionString() { return QUILLANE_FILE_VERSION; }

bool Platform::FileExists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool Platform::CreateFolder(const fs::path& path) {
    std::error_code error;
    fs::create_directory(path, error);
    // Asking afterwards lets a folder that already existed count as success.
    return fs::is_directory(path, error);
}

}  // namespace quillane
