/*
 * Default answers for the Platform calls that need no display, with file system errors turned into
 * false.
 */
#include "base/Platform.h"

#include <system_error>

#include "base/Paths.h"
#include "base/VersionRecordReader.h"

namespace quillane {
namespace fs = std::filesystem;

fs::path Platform::ExecutablePath() {
    return RunningExecutable();
}

std::string Platform::VersionString() {
    const auto record = ReadVersionRecord(ExecutablePath());
    const auto version = record.find("FileVersion");
    return version == record.end() ? std::string() : version->second;
}

bool Platform::FileExists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool Platform::CreateFolder(const fs::path& path) {
    std::error_code error;
    fs::create_directory(path, error);
    // Tests the outcome because create_directory also returns false for a folder that already
    // exists; a missing parent still ends in false.
    return fs::is_directory(path, error);
}

}  // namespace quillane
