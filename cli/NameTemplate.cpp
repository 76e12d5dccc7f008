#include "cli/NameTemplate.h"

#include <iterator>

namespace quillane {

namespace {

enum class Placeholder { Stem, Name, Ext, Res };
struct PlaceholderEntry {
    std::string_view text;
    Placeholder placeholder;
};
constexpr PlaceholderEntry kPlaceholders[] = {
    {"{stem}", Placeholder::Stem},
    {"{name}", Placeholder::Name},
    {"{ext}", Placeholder::Ext},
    {"{res}", Placeholder::Res},
};
static_assert(std::size(kPlaceholders) == 4);

const PlaceholderEntry* PlaceholderAt(std::string_view text) {
    for (const PlaceholderEntry& entry : kPlaceholders) {
        if (text.starts_with(entry.text)) return &entry;
    }
    return nullptr;
}

std::string ValueOf(Placeholder placeholder, const std::filesystem::path& picture, int width) {
    switch (placeholder) {
        case Placeholder::Stem: return picture.stem().string();
        case Placeholder::Name: return picture.filename().string();
        case Placeholder::Ext: {
            const std::string extension = picture.extension().string();
            return extension.empty() ? extension : extension.substr(1);
        }
        case Placeholder::Res: return std::to_string(width);
    }
    return {};
}

}  // namespace

Status CheckNameTemplate(std::string_view nameTemplate) {
    if (nameTemplate.empty()) return Fail("the name template is empty");
    for (std::size_t at = 0; at < nameTemplate.size(); ++at) {
        const char c = nameTemplate[at];
        if (c == '/' || c == '\\') return Fail("the name template names files, not folders: no '" + std::string(1, c) + "'");
        if (c != '{') continue;
        const PlaceholderEntry* entry = PlaceholderAt(nameTemplate.substr(at));
        if (entry == nullptr) {
            const std::size_t end = nameTemplate.find('}', at);
            return Fail("unknown placeholder '" + std::string(nameTemplate.substr(at, end == std::string_view::npos ? end : end - at + 1)) +
                        "' in the name template (expected {stem}, {name}, {ext} or {res})");
        }
        at += entry->text.size() - 1;
    }
    return {};
}

bool NamesResolutions(std::string_view nameTemplate) { return nameTemplate.find("{res}") != std::string_view::npos; }

std::string ExpandNameTemplate(std::string_view nameTemplate, const std::filesystem::path& picture, int width) {
    std::string name;
    for (std::size_t at = 0; at < nameTemplate.size();) {
        const PlaceholderEntry* entry = nameTemplate[at] == '{' ? PlaceholderAt(nameTemplate.substr(at)) : nullptr;
        if (entry == nullptr) {
            name += nameTemplate[at++];
            continue;
        }
        name += ValueOf(entry->placeholder, picture, width);
        at += entry->text.size();
    }
    return name;
}

}  // namespace quillane
