#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace quillane {

// The version record of an executable: the "Name=value" strings that the build puts into a
// section of its own (see Version.h), such as FileVersion and ProductVersion. Read from the file
// itself, so it describes the program on disk. A file without a record gives an empty map.
std::map<std::string, std::string> ReadVersionRecord(const std::filesystem::path& executable);

}  // namespace quillane
