/*
 * Finds a named section in an ELF executable and splits its contents into a map. The file header
 * leads to the section table, the table to the section names, and a matching name to the record's
 * bytes; each step checks the values that the next one uses as an index or size. Any failure on
 * the way, from an unreadable file to an absent section, ends as an empty map, so callers cannot
 * tell these cases apart.
 */
#include "base/VersionRecordReader.h"

#include <elf.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "Version.h"

namespace quillane {
namespace fs = std::filesystem;

namespace {

// Limits that no sane executable reaches; they keep a damaged file from making us read gigabytes.
constexpr std::size_t kMaxSectionNameTable = 1 << 20;
constexpr std::size_t kMaxRecordSize = 1 << 16;

// ElfW picks structures of the word size this program is built for, so a file of the other class
// would be misread and is turned away.
constexpr unsigned char kNativeClass = __ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32;

// Allocates `size` bytes before reading, so callers must bound it first. A short read counts as
// failure, so a returned string has exactly `size` bytes.
std::optional<std::string> ReadBytes(std::ifstream& file, std::uint64_t offset, std::uint64_t size) {
    std::string bytes(size, '\0');
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

// The contents of the executable's section with the given name, read through the ELF section
// headers of this platform's word size.
std::optional<std::string> ReadSection(const fs::path& executable, const char* wanted) {
    std::ifstream file(executable, std::ios::binary);
    ElfW(Ehdr) header{};
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    // The entry size must match for the table to be copied straight into an array of headers, and
    // the last test keeps the index of the name section within that array.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kNativeClass ||
        header.e_shentsize != sizeof(ElfW(Shdr)) || header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum) {
        return std::nullopt;
    }
    // Needs no limit of its own: e_shnum has 16 bits, so the table stays within a few MiB.
    auto table = ReadBytes(file, header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(ElfW(Shdr)));
    if (!table) return std::nullopt;
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    std::memcpy(sections.data(), table->data(), table->size());

    const ElfW(Shdr)& nameSection = sections[header.e_shstrndx];
    if (nameSection.sh_size > kMaxSectionNameTable) return std::nullopt;
    auto names = ReadBytes(file, nameSection.sh_offset, nameSection.sh_size);
    if (!names) return std::nullopt;

    for (const ElfW(Shdr) & section : sections) {
        // Skips a name offset outside the table. A last name without a terminator is still safe to
        // compare, because c_str() ends in a NUL.
        if (section.sh_name >= names->size()) continue;
        if (std::strcmp(names->c_str() + section.sh_name, wanted) != 0) continue;
        // A NOBITS section occupies no bytes in the file, so its offset leads to no contents.
        if (section.sh_type == SHT_NOBITS || section.sh_size > kMaxRecordSize) return std::nullopt;
        return ReadBytes(file, section.sh_offset, section.sh_size);
    }
    return std::nullopt;
}

}  // namespace

std::map<std::string, std::string> ReadVersionRecord(const fs::path& executable) {
    std::map<std::string, std::string> values;
    std::optional<std::string> record = ReadSection(executable, QUILLANE_VERSION_SECTION);
    if (!record) return values;
    std::size_t start = 0;
    while (start < record->size()) {
        std::size_t end = record->find('\0', start);
        // The last string may lack its NUL. With "A=1\0B=2" the second search fails, end becomes
        // 7, and start becomes 8, which ends the loop.
        if (end == std::string::npos) end = record->size();
        std::string entry = record->substr(start, end - start);
        std::size_t equals = entry.find('=');
        // Splits at the first '=', so a value may contain more of them. Strings without one, such
        // as empty padding, are dropped, and a repeated name keeps its last value.
        if (equals != std::string::npos) values[entry.substr(0, equals)] = entry.substr(equals + 1);
        start = end + 1;
    }
    return values;
}

}  // namespace quillane
