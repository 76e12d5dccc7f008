/*
 * Reads a text configuration into AppConfig and works out the wall layouts that follow from it.
 * LoadConfig cuts the text into lines, SplitLine cuts a line into a key and a value, and
 * ApplyConfigKey looks the key up in kConfigKeys, whose entry says which field to set and how to
 * convert the value. A value that does not convert ends the reading at once, while an unknown key
 * is only reported. FinishConfig must run after the last line, because it scales the other
 * resolutions' layouts from the finished 640 one.
 */
#include "wallsheet/Config.h"

#include "wallsheet/WallResolutions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

#include "base/FileIO.h"
#include "base/TextEncoding.h"

namespace quillane {

namespace {

// What each key sets and how its value text is converted.
struct IntegerField {
    // A function returns the field, since a plain member pointer could not reach the numbers
    // nested in the layouts array.
    std::int32_t& (*of)(AppConfig&);
};
// An integer, or "current" in any letter case for that dimension of the primary display.
struct ScreenField {
    std::int32_t& (*of)(AppConfig&);
    int Size::*dimension;
};
struct RealField {
    double& (*of)(AppConfig&);
};
struct TextField {
    std::string& (*of)(AppConfig&);
};
// True only for the exact lower-case value "true".
struct FlagField {
    bool& (*of)(AppConfig&);
};
using ConfigField = std::variant<IntegerField, ScreenField, RealField, TextField, FlagField>;

// The key is kept in lower case and with its "=", the form SplitLine produces, so that lookup is a
// plain comparison.
struct ConfigKey {
    std::string_view key;
    ConfigField field;
    bool layout = false;  // sets a part of the 640 wall layout
};

WallLayout& Layout640(AppConfig& c) {
    return c.layouts[Res640 - 1];
}

// Tested in this order; a key matches at most one entry.
const ConfigKey kConfigKeys[] = {
    {"screen_width=", ScreenField{[](AppConfig& c) -> std::int32_t& { return c.screen_width; }, &Size::width}},
    {"screen_height=", ScreenField{[](AppConfig& c) -> std::int32_t& { return c.screen_height; }, &Size::height}},
    {"viewportwidth=", IntegerField{[](AppConfig& c) -> std::int32_t& { return c.viewportwidth; }}},
    {"viewportheight=", IntegerField{[](AppConfig& c) -> std::int32_t& { return c.viewportheight; }}},
    {"viewportwidth2=", IntegerField{[](AppConfig& c) -> std::int32_t& { return c.viewportwidth2; }}},
    {"viewportheight2=", IntegerField{[](AppConfig& c) -> std::int32_t& { return c.viewportheight2; }}},
    {"viewportwidth3=", IntegerField{[](AppConfig& c) -> std::int32_t& { return c.viewportwidth3; }}},
    {"viewportheight3=", IntegerField{[](AppConfig& c) -> std::int32_t& { return c.viewportheight3; }}},
    {"wallewidthsize=", IntegerField{[](AppConfig& c) -> std::int32_t& { return Layout640(c).wallE.width; }}, true},
    {"walleheightsize=", IntegerField{[](AppConfig& c) -> std::int32_t& { return Layout640(c).wallE.height; }}, true},
    {"wallhwidthsize=", IntegerField{[](AppConfig& c) -> std::int32_t& { return Layout640(c).wallH.width; }}, true},
    {"wallhheightsize=", IntegerField{[](AppConfig& c) -> std::int32_t& { return Layout640(c).wallH.height; }}, true},
    {"walljwidthsize=", IntegerField{[](AppConfig& c) -> std::int32_t& { return Layout640(c).wallJ.width; }}, true},
    {"walljheightsize=", IntegerField{[](AppConfig& c) -> std::int32_t& { return Layout640(c).wallJ.height; }}, true},
    {"walley=", IntegerField{[](AppConfig& c) -> std::int32_t& { return Layout640(c).wallE.y; }}, true},
    {"wallhy=", IntegerField{[](AppConfig& c) -> std::int32_t& { return Layout640(c).wallH.y; }}, true},
    {"walljy=", IntegerField{[](AppConfig& c) -> std::int32_t& { return Layout640(c).wallJ.y; }}, true},
    {"wallsy=", RealField{[](AppConfig& c) -> double& { return Layout640(c).wallsy; }}, true},
    {"wallex=", IntegerField{[](AppConfig& c) -> std::int32_t& { return Layout640(c).wallE.x; }}, true},
    {"wallhx=", IntegerField{[](AppConfig& c) -> std::int32_t& { return Layout640(c).wallH.x; }}, true},
    {"walljx=", IntegerField{[](AppConfig& c) -> std::int32_t& { return Layout640(c).wallJ.x; }}, true},
    {"jpgquality=", IntegerField{[](AppConfig& c) -> std::int32_t& { return c.jpgquality; }}},
    {"quicksaveprefix=", TextField{[](AppConfig& c) -> std::string& { return c.quicksaveprefix; }}},
    {"quicksaveext=", TextField{[](AppConfig& c) -> std::string& { return c.quicksaveext; }}},
    {"quicksaveusesfilename=", FlagField{[](AppConfig& c) -> bool& { return c.quicksaveusesfilename; }}},
};

const ConfigKey* FindKey(std::string_view key) {
    for (const ConfigKey& entry : kConfigKeys) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view WithoutSign(std::string_view text) {
    return !text.empty() && (text.front() == '+' || text.front() == '-') ? text.substr(1) : text;
}

// A decimal integer with an optional sign, within 32 bits.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
    std::string_view digits = WithoutSign(text);
    if (digits.empty() || !IsDigit(digits.front())) return std::nullopt;
    // std::from_chars takes a minus but not a plus, so the plus has to go first.
    if (text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: 2147483648 is out of range, while "12px" converts but stops before
    // the end of the text.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A finite decimal number with an optional sign, fraction and exponent.
std::optional<double> ParseReal(std::string_view text) {
    std::string_view body = WithoutSign(text);
    // Rules out the words "inf" and "nan", which the conversion below would take.
    if (body.empty() || !(IsDigit(body.front()) || body.front() == '.')) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Only the first argument is folded, and only its ASCII letters, so the second must already be in
// lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerCase[i]) return false;
    }
    return true;
}

struct KeyValue {
    std::string key;
    std::string value;
};

// The key takes every non-space character up to and including the first "=", and the character
// right after that "=" unless it is a space; the value takes the other non-space characters.
// So "wallex=52" gives the key "wallex=5", which matches nothing.
KeyValue SplitLine(std::string_view line) {
    KeyValue split;
    // 0 until an "=" is met, then counted up with each character, so that 3 marks the start of the
    // value. In "wallex= 52" the "=" leaves it at 2 and the space at 3, which gives the key
    // "wallex=" and the value "52".
    int counter = 0;
    for (char c : line) {
        if (counter < 3) {
            if (c == '=') counter = 1;
            if (c != ' ') split.key += c;
        } else if (c != ' ') {
            split.value += c;
        }
        if (counter > 0) ++counter;
    }
    // Keys match in any letter case, but the value keeps its own: "TRUE" does not set a flag to
    // true.
    for (char& c : split.key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return split;
}

bool IsSkipped(std::string_view line) {
    return line.empty() || line.front() == '/' || line.front() == ' ' || line.front() == '\0';
}

IgnoredLineReason WhyIgnored(std::string_view key) {
    std::size_t equals = key.find('=');
    if (equals == std::string_view::npos) return IgnoredLineReason::NoEquals;
    // A known key with one more character stuck to it means that the space was left out:
    // "wallex=5" starts with the known "wallex=". The key "wallx=" ends at its "=" and so counts
    // as unknown.
    if (equals + 1 < key.size() && FindKey(key.substr(0, equals + 1)) != nullptr) {
        return IgnoredLineReason::NoSpaceAfterEquals;
    }
    return IgnoredLineReason::UnknownKey;
}

// Multiplies and rounds to the nearest integer, a half to the even neighbour (the default
// rounding mode). Values beyond 32 bits saturate rather than wrap.
std::int32_t ScaleRounded(std::int32_t value, double factor) {
    // 2.5 becomes 2 and 3.5 becomes 4. The limits are applied while the number is still a double,
    // as converting one outside the 32-bit range is undefined.
    double scaled = std::nearbyint(value * factor);
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(scaled < lowest ? lowest : scaled > highest ? highest : scaled);
}

constexpr std::int32_t PixelRect::*kRectFields[] = {&PixelRect::x, &PixelRect::y, &PixelRect::width,
                                                    &PixelRect::height};

}  // namespace

// Expects the key as SplitLine gives it, in lower case and with its "=". A number is written only
// after its conversion succeeded, so a failure leaves config as it was.
ApplyResult ApplyConfigKey(AppConfig& config, std::string_view key, std::string_view value, Size primaryDisplay) {
    const ConfigKey* entry = FindKey(key);
    if (entry == nullptr) return ApplyResult::UnknownKey;
    auto setInteger = [&](std::int32_t& field) {
        std::optional<std::int32_t> number = ParseInteger(value);
        if (!number) return ApplyResult::ConversionFailure;
        field = *number;
        return ApplyResult::Set;
    };
    return std::visit(
        [&](const auto& field) {
            using Field = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, IntegerField>) {
                return setInteger(field.of(config));
            } else if constexpr (std::is_same_v<Field, ScreenField>) {
                if (!EqualsIgnoringCase(value, "current")) return setInteger(field.of(config));
                field.of(config) = primaryDisplay.*field.dimension;
                return ApplyResult::Set;
            } else if constexpr (std::is_same_v<Field, RealField>) {
                std::optional<double> number = ParseReal(value);
                if (!number) return ApplyResult::ConversionFailure;
                field.of(config) = *number;
                return ApplyResult::Set;
            } else if constexpr (std::is_same_v<Field, TextField>) {
                field.of(config) = std::string(value);
                return ApplyResult::Set;
            } else {
                field.of(config) = value == "true";
                return ApplyResult::Set;
            }
        },
        entry->field);
}

ConfigTextKind KindOfConfigText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return ConfigTextKind::Utf16;
    std::size_t zeros[2] = {0, 0};
    std::size_t controls = 0;
    std::size_t lineFeeds = 0;
    std::size_t loneReturns = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0) ++zeros[i % 2];
        if (byte == '\n') ++lineFeeds;
        if (byte == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) ++loneReturns;
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') || byte == 0x7F) ++controls;
    }
    // UTF-16 without its mark: ASCII text has a zero in every other byte, on one side.
    const std::size_t half = bytes.size() / 2;
    // At least nine tenths of one side and under a tenth of the other must be zero. Ten ASCII
    // letters in UTF-16 make 20 bytes, so half is 10 and the test reads 100 >= 90 and 0 < 10. A
    // file of nothing but zeros fails the second part and ends up as binary.
    if (half > 0 && std::max(zeros[0], zeros[1]) * 10 >= half * 9 && std::min(zeros[0], zeros[1]) * 10 < half) {
        return ConfigTextKind::Utf16;
    }
    // One zero byte is enough. Other control characters are let through up to a twentieth, so 5 in
    // 100 bytes still pass and 6 do not. Empty text passes too and comes out as Text.
    if (zeros[0] + zeros[1] > 0 || controls * 20 > bytes.size()) return ConfigTextKind::Binary;
    if (lineFeeds == 0 && loneReturns > 0) return ConfigTextKind::CarriageReturnLines;
    return ConfigTextKind::Text;
}

std::string_view ConfigTextKindNote(ConfigTextKind kind) {
    switch (kind) {
        case ConfigTextKind::Text:
            return {};
        case ConfigTextKind::CarriageReturnLines:
            return "its lines end in CR alone, so it reads as a single line: save it with LF (or CR LF) line ends";
        case ConfigTextKind::Utf16:
            return "it is UTF-16 text, which the program does not read: save it as UTF-8";
        case ConfigTextKind::Binary:
            return "it is not a text file";
    }
    return {};
}

ConfigReport LoadConfig(AppConfig& config, const std::filesystem::path& file, Size primaryDisplay) {
    ConfigReport report;
    // Only a regular file opens: a folder of that name is no configuration.
    const Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    // config is not touched yet, so a failed read leaves the caller's values in place.
    if (!bytes) {
        report.openFailure = bytes.kind();
        return report;
    }
    report.opened = true;
    // The screen size starts afresh for each file, so one without screen_width counts as 640 wide
    // and derives no layouts. The other fields are not reset here.
    config.screen_width = 640;
    config.screen_height = 480;

    std::string_view text =
        WithoutByteOrderMark(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // The kind is only reported: the lines are read the same way whatever it is.
    report.kind = KindOfConfigText(text);
    for (int lineNumber = 1; !text.empty(); ++lineNumber) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string line(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        // Lines end in LF or CR LF, as files written on either platform do.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (IsSkipped(line)) {
            // An indented line is reported only if it holds an "=", as it may then be a setting
            // that was meant to count. Other indented text is skipped silently.
            if (!line.empty() && line.front() == ' ' && line.find('=') != std::string::npos) {
                report.ignored.push_back({lineNumber, line, IgnoredLineReason::Indented});
            }
            continue;
        }
        KeyValue split = SplitLine(line);
        switch (ApplyConfigKey(config, split.key, split.value, primaryDisplay)) {
            case ApplyResult::Set:
                if (FindKey(split.key)->layout) ++report.layoutLines;
                break;
            case ApplyResult::UnknownKey:
                report.ignored.push_back({lineNumber, line, WhyIgnored(split.key)});
                break;
            case ApplyResult::ConversionFailure:
                // Fields set by earlier lines stay set, later lines are not read, and FinishConfig
                // does not run, so the layouts of the other resolutions are not derived.
                report.stoppedAt = ConfigConversionFailure{lineNumber, line, split.key, split.value};
                return report;
        }
    }
    FinishConfig(config);
    return report;
}

// A resolution that does not exist has a sheet of no size.
int AppConfig::ViewportWidth(int wallResolution) const {
    // The table entry holds a pointer to the AppConfig member with this resolution's width, so the
    // number is tested before the table is consulted.
    return IsWallResolution(wallResolution) ? this->*WallResolutionOf(wallResolution).viewportWidth : 0;
}
int AppConfig::ViewportHeight(int wallResolution) const {
    return IsWallResolution(wallResolution) ? this->*WallResolutionOf(wallResolution).viewportHeight : 0;
}

void FinishConfig(AppConfig& config) {
    // Values below 100, negative ones included, are replaced by a fixed size and not raised to
    // 100: a width of 99 becomes 302, while 100 stays.
    if (config.viewportwidth < 100) config.viewportwidth = 302;
    if (config.viewportheight < 100) config.viewportheight = 214;
    // At 640 the layouts of the other resolutions stay as they were.
    if (config.screen_width != 640) DeriveWallLayouts(config);
}

// Overwrites the layouts of the other resolutions with the 640 one times their scale, so nothing
// set there before survives. Each target is worked out from the source and not from another
// target, so rounding errors do not add up.
void DeriveWallLayouts(AppConfig& config) {
    const WallLayout& source = config.layouts[Res640 - 1];
    for (int wallResolution : kWallResolutionValues) {
        if (wallResolution == Res640) continue;  // the layout read from the file
        const double factor = WallResolutionOf(wallResolution).layoutScale;
        WallLayout& target = config.layouts[wallResolution - 1];
        target.wallsy = std::nearbyint(source.wallsy * factor);
        for (auto rectField : kRectFields) {
            for (auto wall : kFlatWalls) {
                // The first pointer picks a wall's rectangle and the second one of its four
                // numbers. With a factor of 1.5 a width of 5 gives 7.5 and so 8, and a width of 3
                // gives 4.5 and so 4.
                target.*wall.*rectField = ScaleRounded(source.*wall.*rectField, factor);
            }
        }
    }
}

}  // namespace quillane
