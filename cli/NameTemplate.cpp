/*
 * Checks and fills in the templates that name sheet files. CheckNameTemplate and
 * ExpandNameTemplate both find placeholders through PlaceholderAt and its one table, so they agree
 * on what counts as one. The check has to come first, because expansion reports no errors.
 */
#include "cli/NameTemplate.h"

#include <iterator>

namespace quillane {

namespace {

enum class Placeholder { Stem, Name, Ext, Res, Profile, Layers, Frame };
struct PlaceholderEntry {
    std::string_view text;
    Placeholder placeholder;
};
// Each text ends in its brace, so none is the beginning of another and the order does not affect
// matching.
constexpr PlaceholderEntry kPlaceholders[] = {
    {"{stem}", Placeholder::Stem}, {"{name}", Placeholder::Name},       {"{ext}", Placeholder::Ext},
    {"{res}", Placeholder::Res},   {"{profile}", Placeholder::Profile}, {"{layers}", Placeholder::Layers},
    {"{frame}", Placeholder::Frame},
};
// Catches an enumerator added before Frame without a row; Frame must stay last for the count to
// hold.
static_assert(std::size(kPlaceholders) == static_cast<int>(Placeholder::Frame) + 1);

const PlaceholderEntry* PlaceholderAt(std::string_view text) {
    for (const PlaceholderEntry& entry : kPlaceholders) {
        if (text.starts_with(entry.text)) return &entry;
    }
    return nullptr;
}

std::string ValueOf(Placeholder placeholder, const std::filesystem::path& picture, std::string_view layerStems,
                    std::string_view resolution, std::string_view profile, SheetFrame frame) {
    switch (placeholder) {
        case Placeholder::Stem:
            return picture.stem().string();
        case Placeholder::Name:
            return picture.filename().string();
        case Placeholder::Ext: {
            const std::string extension = picture.extension().string();
            // Takes off the dot, so ".png" gives "png". The empty case is handled apart because
            // substr(1) on an empty string throws.
            return extension.empty() ? extension : extension.substr(1);
        }
        case Placeholder::Res:
            return std::string(resolution);
        case Placeholder::Profile:
            return std::string(profile);
        case Placeholder::Layers:
            return std::string(layerStems);
        case Placeholder::Frame:
            return FrameNumber(frame);
    }
    return {};
}

// "{stem}, {name}, {ext}, {res}, {layers} or {frame}".
std::string PlaceholderNames() {
    std::string names;
    for (std::size_t i = 0; i < std::size(kPlaceholders); ++i) {
        // The separator goes before each name: none before the first, " or " before the last, a
        // comma otherwise.
        names += (i == 0 ? "" : i + 1 == std::size(kPlaceholders) ? " or " : ", ") + std::string(kPlaceholders[i].text);
    }
    return names;
}

}  // namespace

Status CheckNameTemplate(std::string_view nameTemplate) {
    if (nameTemplate.empty()) return Fail("the name template is empty");
    for (std::size_t at = 0; at < nameTemplate.size(); ++at) {
        const char c = nameTemplate[at];
        // Both separators are refused on every platform, so a template is valid everywhere or
        // nowhere.
        if (c == '/' || c == '\\')
            return Fail("the name template names files, not folders: no '" + std::string(1, c) + "'");
        if (c != '{') continue;
        const PlaceholderEntry* entry = PlaceholderAt(nameTemplate.substr(at));
        if (entry == nullptr) {
            const std::size_t end = nameTemplate.find('}', at);
            // The message quotes up to the closing brace, "{foo}" for "{foo}_x", or the rest of
            // the template when the brace is never closed.
            return Fail("unknown placeholder '" +
                        std::string(nameTemplate.substr(at, end == std::string_view::npos ? end : end - at + 1)) +
                        "' in the name template (expected " + PlaceholderNames() + ")");
        }
        // One less than the length, as the loop adds one: "{stem}" at 0 moves to 5, then 6.
        at += entry->text.size() - 1;
    }
    return {};
}

bool NamesResolutions(std::string_view nameTemplate) {
    // A plain search is enough: in a checked template each opening brace starts a known
    // placeholder.
    return nameTemplate.find("{res}") != std::string_view::npos;
}

bool NamesFrames(std::string_view nameTemplate) {
    return nameTemplate.find("{frame}") != std::string_view::npos;
}

std::string MovingNameTemplate(std::string_view stillTemplate) {
    return std::string(stillTemplate) + "_{frame}";
}

std::string ExpandNameTemplate(std::string_view nameTemplate, const std::filesystem::path& picture,
                               std::string_view layerStems, std::string_view resolution, std::string_view profile,
                               SheetFrame frame) {
    std::string name;
    for (std::size_t at = 0; at < nameTemplate.size();) {
        // A brace that starts no placeholder is copied like any other character.
        const PlaceholderEntry* entry = nameTemplate[at] == '{' ? PlaceholderAt(nameTemplate.substr(at)) : nullptr;
        if (entry == nullptr) {
            name += nameTemplate[at++];
            continue;
        }
        // Inserted values are not scanned again, so a picture called "{res}.png" keeps its braces
        // in the sheet's name.
        name += ValueOf(entry->placeholder, picture, layerStems, resolution, profile, frame);
        at += entry->text.size();
    }
    return name;
}

}  // namespace quillane
