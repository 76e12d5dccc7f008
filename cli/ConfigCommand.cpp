/*
 * Loads one configuration and prints, section by section, what came of it: how reading ended, the
 * settings, the wall layouts and the ignored lines. RunConfig hands the syntax table and
 * ShowConfig to RunCommand, with a ConfigOptions carrying the parsed path between them. ShowConfig
 * loads once, and each section after that reads the same AppConfig and ConfigReport. A failed load
 * does not cut the printout short: the later sections still print, and the failure shows in the
 * text and the exit status.
 */
#include "cli/ConfigCommand.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <optional>

#include "base/Paths.h"
#include "base/ShownText.h"
#include "cli/OptionTable.h"
#include "wallsheet/Config.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// The quotes make an empty value or a trailing space visible in the printout.
std::string Quoted(const std::string& text) {
    return "\"" + ShownText(text) + "\"";
}

// The settings of AppConfig other than the layouts, in the record's order.
struct ShownField {
    std::string_view name;
    // A plain function pointer: the lambdas in the table capture nothing, so they convert to it.
    std::string (*value)(const AppConfig&);
};
// Nothing checks this table against AppConfig: a setting added there is printed only once it has a
// row here.
const ShownField kShownFields[] = {
    {"quicksaveprefix", [](const AppConfig& c) { return Quoted(c.quicksaveprefix); }},
    {"quicksaveext", [](const AppConfig& c) { return Quoted(c.quicksaveext); }},
    {"quicksaveusesfilename",
     [](const AppConfig& c) { return std::string(c.quicksaveusesfilename ? "true" : "false"); }},
    {"screen_width", [](const AppConfig& c) { return std::to_string(c.screen_width); }},
    {"screen_height", [](const AppConfig& c) { return std::to_string(c.screen_height); }},
    {"viewportwidth", [](const AppConfig& c) { return std::to_string(c.viewportwidth); }},
    {"viewportheight", [](const AppConfig& c) { return std::to_string(c.viewportheight); }},
    {"viewportwidth2", [](const AppConfig& c) { return std::to_string(c.viewportwidth2); }},
    {"viewportheight2", [](const AppConfig& c) { return std::to_string(c.viewportheight2); }},
    {"viewportwidth3", [](const AppConfig& c) { return std::to_string(c.viewportwidth3); }},
    {"viewportheight3", [](const AppConfig& c) { return std::to_string(c.viewportheight3); }},
    {"jpgquality", [](const AppConfig& c) { return std::to_string(c.jpgquality); }},
};

// Indexed by the value of IgnoredLineReason, so the texts must stand in the order of its
// enumerators.
constexpr auto kIgnoredReasons = std::to_array<std::string_view>({
    "no \"=\"",
    "unknown key",
    "no space after \"=\" (the value is not read)",
    "begins with a space (the line is skipped)",
});
// Catches a reason added before Indented without a text here. It counts only: swapped texts would
// still compile, and Indented has to stay the last enumerator.
static_assert(kIgnoredReasons.size() == static_cast<int>(IgnoredLineReason::Indented) + 1);

// Gives the size, not the far edges: a rectangle at 10, 20 that is 30 wide and 40 high prints as
// "(10, 20, 30, 40)".
std::string RectText(const PixelRect& rect) {
    return "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " + std::to_string(rect.width) + ", " +
           std::to_string(rect.height) + ")";
}

// Seventeen significant digits are enough to tell any two doubles apart, so 0.1 prints as
// 0.10000000000000001. The longest result is about 24 characters, well within the buffer.
std::string RealText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Where a layout came from; the 800 and 1024 layouts exist only when they were derived.
std::string LayoutOrigin(const AppConfig& config, const ConfigReport& report, int wallResolution) {
    // The 640 layout comes straight from the file's lines, so the reasons for not deriving a
    // layout do not apply to it.
    if (wallResolution == Res640) {
        return report.layoutLines == 0 ? "not read (no line sets it): all zero" : "read from the file";
    }
    // The first reason that holds is the one shown, so the order matters: a file that stopped
    // early and also sets screen_width to 640 is reported as stopped early.
    if (!report.finished()) return "not derived (reading stopped early): all zero";
    if (config.screen_width == 640) return "not derived (screen_width is 640): all zero";
    if (report.layoutLines == 0) return "not derived (the file gives no 640 layout): all zero";
    return "derived from the 640 layout";
}

void PrintLayouts(const AppConfig& config, const ConfigReport& report) {
    std::puts("\nWall layouts (x, y, width, height in sheet pixels):");
    // The loop value is a key for Layout and LayoutOrigin, not a width; WallResolutionOf turns it
    // into the width that is printed.
    for (int wallResolution : kWallResolutionValues) {
        const WallLayout& layout = config.Layout(wallResolution);
        std::printf("  %d: %s\n", WallResolutionOf(wallResolution).width,
                    LayoutOrigin(config, report, wallResolution).c_str());
        std::printf("    wallsy = %s\n", RealText(layout.wallsy).c_str());
        std::printf("    wallE  = %s\n", RectText(layout.wallE).c_str());
        std::printf("    wallH  = %s\n", RectText(layout.wallH).c_str());
        std::printf("    wallJ  = %s\n", RectText(layout.wallJ).c_str());
    }
}

struct ConfigOptions {
    std::optional<std::filesystem::path> file;  // the desktop program's when absent
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const CommandSyntax<ConfigOptions>& ConfigSyntax() {
    static const CommandSyntax<ConfigOptions> syntax{
        "config",
        "[FILE]",
        "Shows what the program understands of the configuration FILE (by default data/config.txt,\n"
        "as the desktop program finds it): every setting with its value, the 640 wall layout and the\n"
        "800 and 1024 layouts derived from it (or why they are zero), where reading stopped and why,\n"
        "and each line that had no effect, with the reason.\n",
        {},
        [](ConfigOptions& o, std::string_view file) -> Status {
            // A path already stored means an earlier argument set it; a second one is refused
            // instead of silently replacing the first.
            if (o.file) return Fail("expected at most one configuration file");
            o.file = std::filesystem::path(file);
            return {};
        },
        nullptr,
        "\nExit status: 0 when the file was read to its end, 1 when reading stopped early, the file\n"
        "cannot be opened or is no text the program reads (UTF-16, lines ending in CR alone, binary),\n"
        "2 for a usage error.\n",
    };
    return syntax;
}

int ShowConfig(const ConfigOptions& options) {
    // The argument of value_or is evaluated even when a file was given, so the search for the
    // default file runs either way.
    const std::filesystem::path file = options.file.value_or(FindRelativeFile(kConfigFileName));
    AppConfig config;
    // There is no display here: "current" stands for 0 (say so below), which derives every layout
    // just as a real display wider than 640 would.
    const ConfigReport report = LoadConfig(config, file, Size{});

    std::printf("Configuration file: %s\n", ShownPath(file).c_str());
    if (!report.opened) {
        // With an error_code these queries do not throw; they return false when they fail, and the
        // text then ends up as "no such file".
        std::error_code error;
        // The folder test comes first because a folder also exists and would otherwise be called
        // "not readable".
        const char* why = std::filesystem::is_directory(file, error) ? "a folder, not a file"
                          : std::filesystem::exists(file, error)     ? "not readable"
                                                                     : "no such file";
        std::printf("Reading: the file cannot be opened (%s); nothing was set.\n", why);
    } else if (report.stoppedAt) {
        const ConfigConversionFailure& stop = *report.stoppedAt;
        std::printf(
            "Reading: stopped at line %d, \"%s\": \"%s\" is not a number for %s. Later lines were not "
            "read, and the 640 sheet-size floors and the 800 and 1024 layouts were not applied.\n",
            stop.lineNumber, ShownText(stop.text).c_str(), ShownText(stop.value).c_str(), ShownText(stop.key).c_str());
    } else {
        std::puts("Reading: to the end of the file.");
    }
    // The note is about the file's content, so it is held back when the file was not opened; an
    // empty note means there is nothing to print.
    if (const std::string_view kind = ConfigTextKindNote(report.kind); report.opened && !kind.empty()) {
        std::printf("File: %.*s.\n", static_cast<int>(kind.size()), kind.data());
    }
    std::puts("Primary display: none on the command line; a \"current\" screen size reads as 0.");

    std::puts("\nSettings:");
    for (const ShownField& field : kShownFields) {
        // Names are padded to 22 columns so the equals signs line up; the longest,
        // quicksaveusesfilename, has 21 characters. The precision passes the length because a
        // string_view need not end in a zero byte.
        std::printf("  %-22.*s = %s\n", static_cast<int>(field.name.size()), field.name.data(),
                    field.value(config).c_str());
    }
    PrintLayouts(config, report);

    if (report.ignored.empty()) {
        std::puts("\nIgnored lines: none");
    } else {
        std::puts("\nIgnored lines:");
        for (const IgnoredConfigLine& line : report.ignored) {
            std::printf("  line %d: \"%s\": %.*s\n", line.lineNumber, ShownText(line.text).c_str(),
                        static_cast<int>(kIgnoredReasons[static_cast<int>(line.reason)].size()),
                        kIgnoredReasons[static_cast<int>(line.reason)].data());
        }
    }
    // Also goes to stderr, so the failure is seen when the printout is redirected to a file.
    if (!report.opened) std::fprintf(stderr, "quillane config: %s: cannot be opened\n", ShownPath(file).c_str());
    // Reaching the end is not enough for 0: a file read to its end whose kind is not Text gives 1
    // as well.
    return report.finished() && report.kind == ConfigTextKind::Text ? 0 : 1;
}

}  // namespace

int RunConfig(const std::vector<std::string>& args) {
    return RunCommand(ConfigSyntax(), args, ShowConfig);
}

}  // namespace quillane
