/*
 * Turns a palette file's bytes into a ColourPalette, or into a failure worded for the user.
 * ParsePalette chooses the parser by content: a PNG signature leads to a walk over the chunks,
 * while anything else is cut into trimmed, numbered lines whose first one selects the GIMP, JASC
 * or hex parser. The line parsers stop at the first bad line and put its number in the message.
 * LoadPalette only adds reading the file from disk before the same path.
 */
#include "imageio/PaletteFile.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <string_view>

#include "base/FileIO.h"
#include "base/ShownText.h"

namespace quillane {

namespace {

// A text line of the file and its number, counted from 1 as editors count them.
struct Line {
    std::size_t number;
    std::string_view text;  // without its line end, trimmed of spaces and tabs
};

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits at "\n", "\r\n" or a lone "\r"; a byte-order mark before the first line is dropped.
std::vector<Line> TextLines(std::string_view text) {
    // With the mark left in, the first line would not equal "GIMP Palette" or "JASC-PAL", and the
    // file would be taken for a hex list.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<Line> lines;
    std::size_t number = 1;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back({number++, Trimmed(text.substr(0, end))});
        // The last line had no line end. Text that does end in one leaves nothing to split, so
        // "a\n" gives one line, not a second empty one.
        if (end == std::string_view::npos) break;
        // "\r\n" has to count as one line end, or a blank line would appear after every line and
        // the numbers in messages would double. In "a\r\nb" the end is at 1 and the next line
        // starts at 3.
        const std::size_t next = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        text.remove_prefix(next);
    }
    return lines;
}

// The line as a message quotes it: at most 40 characters of it.
std::string Quoted(std::string_view text) {
    return "\"" + ShownText(text, 40) + "\"";
}

Failure LineFailure(const Line& line, const std::string& what) {
    return Fail("line " + std::to_string(line.number) + ": " + what);
}

// Shown when the first line with text is neither a known header nor a colour, since ParseHex is
// where every unrecognised text file ends up.
constexpr std::string_view kFormatsText =
    "a palette is a GIMP palette (.gpl), a JASC-PAL file (.pal), RRGGBB colours one a line (.hex) or an indexed PNG";

// Adds a colour, failing on the one past the limit.
Status AddColour(ColourPalette& palette, const Line& line, PaletteColour colour) {
    // Checked before the push, so the palette never exceeds the limit. Repeated colours are kept:
    // a colour's index is its place in the file.
    if (palette.colours.size() == kMaxPaletteEntries) {
        return LineFailure(line, "more than " + std::to_string(kMaxPaletteEntries) + " colours");
    }
    palette.colours.push_back(colour);
    return {};
}

// Reads whole numbers separated by blanks from the front of `text`; what follows them (a GIMP
// colour's name) is left in `text`.
std::optional<int> NextNumber(std::string_view& text) {
    text = Trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must end at a blank or at the end of the text, so "12abc" and "1.5" are refused
    // rather than read as 12 and 1. A number too large for an int is an error too. A minus sign is
    // accepted here, so callers check the range.
    if (error != std::errc() || (end != text.data() + text.size() && *end != ' ' && *end != '\t')) {
        return std::nullopt;
    }
    // The blank after the number stays for the next call to trim: "255 0 0 Red" returns 255 and
    // leaves " 0 0 Red".
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// "R G B" with each from 0 to 255; `allowAlpha` takes a fourth number, which is read and dropped,
// and `allowName` any text after the numbers.
Result<PaletteColour> DecimalColour(const Line& line, bool allowAlpha, bool allowName) {
    // Numbers are taken off a copy of the view, so the messages below can still quote the whole
    // line.
    std::string_view rest = line.text;
    int channels[3] = {};
    for (int& channel : channels) {
        const std::optional<int> value = NextNumber(rest);
        if (!value || *value < 0 || *value > 255) {
            return LineFailure(line,
                               Quoted(line.text) + " is not a colour (expected red, green and blue, each 0 to 255)");
        }
        channel = *value;
    }
    // The alpha is optional even where it is allowed: a line of three numbers leaves nothing here
    // and passes.
    if (allowAlpha && !Trimmed(rest).empty()) {
        const std::optional<int> alpha = NextNumber(rest);
        if (!alpha || *alpha < 0 || *alpha > 255) {
            return LineFailure(line, Quoted(line.text) + " has a fourth value that is not an alpha from 0 to 255");
        }
    }
    // Also catches a fifth value after an alpha, as in "1 2 3 4 5".
    if (!allowName && !Trimmed(rest).empty()) {
        return LineFailure(line, Quoted(line.text) + " has more than a colour on it");
    }
    return PaletteColour{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                         static_cast<std::uint8_t>(channels[2])};
}

Result<ColourPalette> ParseGimp(const std::vector<Line>& lines) {
    ColourPalette palette;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.text.empty() || line.text.starts_with('#') || line.text.starts_with("Name:") ||
            line.text.starts_with("Columns:")) {
            continue;
        }
        Result<PaletteColour> colour = DecimalColour(line, false, true);
        if (!colour) return Fail(colour.error());
        if (Status added = AddColour(palette, line, *colour); !added) return Fail(added.error());
    }
    return palette;
}

// "JASC-PAL", the version "0100", the number of colours, then exactly that many colour lines.
Result<ColourPalette> ParseJasc(const std::vector<Line>& lines) {
    if (lines.size() < 2 || lines[1].text != "0100") {
        return lines.size() < 2 ? Fail("line 1: the file ends after its JASC-PAL header")
                                : LineFailure(lines[1], Quoted(lines[1].text) + " is not the JASC-PAL version 0100");
    }
    if (lines.size() < 3) return Fail("line 2: the file ends before its number of colours");
    std::string_view countText = lines[2].text;
    const std::optional<int> count = NextNumber(countText);
    // Anything left after the number refuses the line, so "16 colours" is no count. The upper
    // bound here also limits the loop below, which therefore pushes colours without AddColour.
    if (!count || !countText.empty() || *count < 1 || *count > static_cast<int>(kMaxPaletteEntries)) {
        return LineFailure(lines[2], Quoted(lines[2].text) + " is not a number of colours from 1 to " +
                                         std::to_string(kMaxPaletteEntries));
    }
    ColourPalette palette;
    std::size_t i = 3;
    // Blank lines are not skipped between colours: DecimalColour finds no number in one and fails.
    for (; i < lines.size() && palette.colours.size() < static_cast<std::size_t>(*count); ++i) {
        Result<PaletteColour> colour = DecimalColour(lines[i], true, false);
        if (!colour) return Fail(colour.error());
        palette.colours.push_back(*colour);
    }
    if (palette.colours.size() < static_cast<std::size_t>(*count)) {
        return Fail("line " + std::to_string(lines.back().number) + ": the file ends after " +
                    std::to_string(palette.colours.size()) + " of the " + std::to_string(*count) +
                    " colours line 3 announces");
    }
    // The loop above stopped at the announced count; after it only blank lines may follow.
    for (; i < lines.size(); ++i) {
        if (!lines[i].text.empty()) {
            return LineFailure(lines[i], "more colours than the " + std::to_string(*count) + " line 3 announces");
        }
    }
    return palette;
}

std::optional<PaletteColour> HexColour(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    // Exactly six digits, so the short form "F00" is refused and the value fits in 24 bits.
    if (text.size() != 6) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Each cast keeps the low eight bits. "FF8000" gives 0xFF, then 0xFF80 cut to 0x80, then 0x00:
    // red 255, green 128, blue 0.
    return PaletteColour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                         static_cast<std::uint8_t>(value)};
}

Result<ColourPalette> ParseHex(const std::vector<Line>& lines) {
    ColourPalette palette;
    for (const Line& line : lines) {
        if (line.text.empty()) continue;
        const std::optional<PaletteColour> colour = HexColour(line.text);
        if (!colour) {
            // A file whose first line is no colour is no hex list at all.
            if (palette.colours.empty()) {
                return LineFailure(line, Quoted(line.text) + " is not a palette header or an RRGGBB colour: " +
                                             std::string(kFormatsText));
            }
            return LineFailure(line, Quoted(line.text) + " is not an RRGGBB colour");
        }
        if (Status added = AddColour(palette, line, *colour); !added) return Fail(added.error());
    }
    return palette;
}

// PNG chunks hold big-endian numbers.
std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint8_t kPngIndexedColourType = 3;

// Walks the chunks up to the pixel data: the header must say indexed colour; PLTE gives the
// colours, tRNS (after it) their alpha. Every chunk's checksum is checked, so a damaged file is
// not taken for a palette.
Result<ColourPalette> ParsePng(std::span<const std::uint8_t> file) {
    ColourPalette palette;
    bool sawHeader = false;
    std::size_t position = sizeof kPngSignature;
    while (true) {
        // The smallest chunk is 12 bytes: length, type and checksum of four each, with no data.
        // The position never passes the end of the file, as the caller has matched the signature
        // and each chunk is measured before it is stepped over, so the subtraction cannot wrap.
        if (file.size() - position < 12) return Fail("damaged PNG: the file ends before its palette");
        const std::uint32_t length = BigEndian32(&file[position]);
        // The 12 is taken from what remains, not added to the length, because a length near the
        // 32-bit maximum would wrap and pass.
        if (length > file.size() - position - 12) return Fail("damaged PNG: a chunk runs past the end of the file");
        const std::span<const std::uint8_t> typeAndData = file.subspan(position + 4, 4 + length);
        const std::string_view type(reinterpret_cast<const char*>(typeAndData.data()), 4);
        const std::span<const std::uint8_t> data = typeAndData.subspan(4);
        // The checksum covers the type and the data but not the length. For a PLTE of 6 bytes it
        // runs over 10 bytes, and the stored sum is at position + 14.
        const uLong sum = crc32(0, typeAndData.data(), static_cast<uInt>(typeAndData.size()));
        if (sum != BigEndian32(&file[position + 8 + length])) {
            return Fail("damaged PNG: the " + Quoted(type) + " chunk fails its checksum");
        }
        position += 12 + length;
        if (!sawHeader) {
            // The 13 bytes demanded here make the read of data[9], the colour type, valid.
            if (type != "IHDR" || length < 13) return Fail("damaged PNG: it does not start with its header");
            if (data[9] != kPngIndexedColourType) {
                return Fail(
                    "the PNG has no palette: its pixels are colours, not palette indices (save it as an "
                    "indexed PNG)");
            }
            sawHeader = true;
        } else if (type == "PLTE") {
            // Whole three-byte colours only: 768 bytes are 256 colours, while 767 are refused.
            if (length % 3 != 0 || length == 0 || length / 3 > kMaxPaletteEntries) {
                return Fail("damaged PNG: its palette chunk holds " + std::to_string(length) + " bytes");
            }
            for (std::size_t i = 0; i < length; i += 3) palette.colours.push_back({data[i], data[i + 1], data[i + 2]});
        } else if (type == "tRNS" && !palette.colours.empty()) {
            // tRNS may be shorter than the palette, and bytes beyond the last colour are ignored.
            const std::size_t entries = std::min<std::size_t>(length, palette.colours.size());
            // Only an alpha of exactly 0 counts, and the first one wins: alphas 255, 128, 0, 0
            // give index 2. Partly transparent entries stay plain colours.
            const auto transparent = std::find(data.begin(), data.begin() + entries, 0);
            if (transparent != data.begin() + entries) palette.transparentIndex = transparent - data.begin();
        } else if (type == "IDAT" || type == "IEND") {
            if (palette.colours.empty()) return Fail("damaged PNG: an indexed PNG without its palette chunk");
            return palette;
        }
    }
}

}  // namespace

Result<ColourPalette> ParsePalette(std::span<const std::uint8_t> file) {
    if (file.size() >= sizeof kPngSignature &&
        std::equal(std::begin(kPngSignature), std::end(kPngSignature), file.begin())) {
        return ParsePng(file);
    }
    // The lines are views into `file`, whose bytes must stay in place until parsing is done.
    const std::vector<Line> lines = TextLines({reinterpret_cast<const char*>(file.data()), file.size()});
    // An empty file, or one holding only a byte-order mark, has no lines, so that is tested before
    // front() is used. The headers must match exactly, capitals included.
    Result<ColourPalette> palette = lines.empty()                          ? Fail("the file is empty")
                                    : lines.front().text == "GIMP Palette" ? ParseGimp(lines)
                                    : lines.front().text == "JASC-PAL"     ? ParseJasc(lines)
                                                                           : ParseHex(lines);
    // Reached by a GIMP file with nothing but its header and comments, or a text of blank lines,
    // neither of which fails in its parser.
    if (palette && palette->colours.empty()) return Fail("the file holds no colours");
    return palette;
}

Result<ColourPalette> LoadPalette(const std::string& fileName) {
    // A palette of 256 colours with names is a few kilobytes; a huge file is no palette.
    constexpr std::uint64_t kMostPaletteFileBytes = 16 << 20;
    Result<std::vector<std::uint8_t>> file = ReadWholeFile(fileName, kMostPaletteFileBytes);
    if (!file) return Fail(file.error());
    // The file's extension plays no part: a hex list named .gpl still loads as a hex list.
    return ParsePalette(*file);
}

}  // namespace quillane
