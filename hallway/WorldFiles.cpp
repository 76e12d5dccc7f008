#include "hallway/WorldFiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "base/CNumbers.h"
#include "base/FileIO.h"
#include "base/Paths.h"
#include "base/ShownText.h"
#include "base/TextEncoding.h"
#include "imageio/PictureSize.h"

namespace quillane {
namespace fs = std::filesystem;
namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "\"%d\" must store a 32-bit integer");

bool IsDataLine(const std::string& line) {
    return !line.empty() && line.front() != '/';
}

// A maze file held in memory and read line by line, with a rewind for the second pass.
// A line ends with LF or CR LF. A UTF-8 byte-order mark before the first line is not part of it.
class MazeText {
public:
    explicit MazeText(const std::string& bytes) : bytes_(WithoutByteOrderMark(bytes)) {}

    bool AtEnd() const { return pos_ >= bytes_.size(); }
    void Rewind() {
        pos_ = 0;
        lineNumber_ = 0;
    }
    // The line number of the last line read.
    int LineNumber() const { return lineNumber_; }
    // The comment lines that the last ReadDataLine passed over, with their line numbers.
    const std::vector<std::pair<int, std::string>>& SkippedComments() const { return skippedComments_; }

    // The next line that is neither empty nor begins with "/"; when the file ends first, the
    // last line read (empty or a comment), and an empty line when nothing was left at all.
    std::string ReadDataLine() {
        skippedComments_.clear();
        std::string line = ReadLine();
        while (!IsDataLine(line) && !AtEnd()) {
            if (!line.empty()) skippedComments_.emplace_back(lineNumber_, line);
            line = ReadLine();
        }
        return line;
    }

private:
    std::string ReadLine() {
        if (AtEnd()) return {};
        std::size_t end = std::min(bytes_.find('\n', pos_), bytes_.size());
        std::string line = bytes_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos_ = end + 1;
        ++lineNumber_;
        return line;
    }

    std::string bytes_;
    std::size_t pos_ = 0;
    int lineNumber_ = 0;
    std::vector<std::pair<int, std::string>> skippedComments_;
};

// Every data line of the three files is scanned into this one set of floats, and each record
// takes its fields from it. A line that stops scanning early therefore leaves its later fields
// with what an earlier line put there (zero when no line did).
struct ScanTemporaries {
    float field[5] = {};

    // Scans `line` with "%f" `count` times (4 or 5), as C's sscanf does; how many matched.
    int Scan(const std::string& line, int count) {
        int matched = count == 5 ? std::sscanf(line.c_str(), "%f %f %f %f %f", &field[0], &field[1], &field[2],
                                               &field[3], &field[4])
                                 : std::sscanf(line.c_str(), "%f %f %f %f", &field[0], &field[1], &field[2], &field[3]);
        return std::max(matched, 0);
    }
};

// Collects notes for one file when a report is wanted.
class Notes {
public:
    Notes(WorldLoadReport* report, fs::path file) : report_(report), file_(std::move(file)) {}
    void Add(int line, std::string text) {
        if (report_) report_->notes.push_back({file_, line, std::move(text)});
    }
    void ShortLine(int line, int matched, int wanted, const char* fields) {
        Add(line, "only " + std::to_string(matched) + " of the " + std::to_string(wanted) + " numbers " + fields +
                      "; the missing ones repeat what an earlier line left");
    }

private:
    WorldLoadReport* report_;
    fs::path file_;
};

// The number of a header line as written ("NUMFLOORS 0004" gives "0004").
std::string WrittenCount(const std::string& line, const char* keyword) {
    const std::string format = std::string(keyword) + " %n%*d%n";
    int start = 0, end = 0;
    if (std::sscanf(line.c_str(), format.c_str(), &start, &end) < 0 || end <= start) return {};
    return line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

void ReadHeader(MazeText& text, const char* format, const char* keyword, std::int32_t& value, Notes& notes,
                std::string* written) {
    std::string line = text.ReadDataLine();
    if (std::sscanf(line.c_str(), format, &value) == 1) {
        const std::string count = WrittenCount(line, keyword);
        if (written) *written = count;
        // What "%d" makes of a number past 32 bits is whatever the C library's conversion leaves.
        const std::string_view digits = std::string_view(count).substr(count.starts_with('+') ? 1 : 0);
        std::int64_t wide = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), wide);
        if (error != std::errc() || wide != value) {
            notes.Add(text.LineNumber(), std::string(keyword) + " is written " + count +
                                             ", which a count (at most 2147483647) cannot hold; it reads as " +
                                             std::to_string(value));
        }
        return;
    }
    if (IsDataLine(line)) {
        notes.Add(text.LineNumber(),
                  "header '" + line + "' does not read '" + keyword + " <count>'; " + keyword + " stays 1");
    } else {
        notes.Add(0, std::string("no ") + keyword + " header; " + keyword + " stays 1");
    }
}

// The text of each number that sscanf reads from the front of `line`, at most `count`, as written.
std::vector<std::string> WrittenNumbers(const std::string& line, int count) {
    std::vector<std::string> numbers;
    const char* at = line.c_str();
    for (int i = 0; i < count; ++i) {
        float value = 0;
        int start = 0, end = 0;
        if (std::sscanf(at, " %n%f%n", &start, &value, &end) != 1) break;
        numbers.emplace_back(at + start, at + end);
        at += end;
    }
    return numbers;
}

// Notes the numbers of a data line that the maze cannot use as written: not a number, past the
// largest float (read as infinity) or infinite, or past kLargestMazeCoordinate.
void NoteOddNumbers(Notes& notes, int lineNumber, const std::string& line, const float* values, int matched,
                    const std::vector<const char*>& names) {
    const auto odd = [](float value) { return !(std::fabs(value) <= kLargestMazeCoordinate); };
    if (std::none_of(values, values + matched, odd)) return;
    const std::vector<std::string> written = WrittenNumbers(line, matched);
    std::string text;
    for (int i = 0; i < matched && i < static_cast<int>(written.size()); ++i) {
        if (!odd(values[i])) continue;
        const std::string& number = written[i];
        const bool infinite = number.find_first_of("iI") != std::string::npos;
        text += std::string(text.empty() ? "" : "; ") + names[i] + " is " + number +
                (std::isnan(values[i]) ? ", not a number"
                 : std::isinf(values[i])
                     ? (infinite ? ", infinite" : ", past the largest float (about 3.4e38): it reads as infinity")
                     : ", past \u00b1524288, where a float cannot keep points a step (0.05) apart");
    }
    notes.Add(lineNumber, text);
}

const std::vector<const char*> kCornerNames = {"X", "Y", "Z", "U", "V"};
const std::vector<const char*> kRectangleNames = {"X1", "Z1", "X2", "Z2"};

void LoadWorld(MazeText& text, WorldFiles& maze, ScanTemporaries& scan, Notes& notes, WorldLoadReport* report) {
    ReadHeader(text, "NUMFLOORS %d", "NUMFLOORS", maze.NUMFLOORS, notes, report ? &report->floorsWritten : nullptr);
    ReadHeader(text, "NUMCEILINGS %d", "NUMCEILINGS", maze.NUMCEILINGS, notes,
               report ? &report->ceilingsWritten : nullptr);

    // Counting pass. A quad is counted when its first line is not the last thing in the file,
    // so a lone last line adds no quad, while two or three lines make a quad with zero corners.
    int count = 0;
    int cornerLines = 0;
    int lastCornerLine = 0;
    auto readCounted = [&] {
        if (IsDataLine(text.ReadDataLine())) {
            ++cornerLines;
            lastCornerLine = text.LineNumber();
        }
    };
    while (!text.AtEnd()) {
        readCounted();
        if (text.AtEnd()) break;
        ++count;
        for (int i = 0; i < 3; ++i) {
            if (!text.AtEnd()) readCounted();
        }
    }

    maze.World.Count = count;
    maze.World.Quads.assign(count, QUAD{});
    text.Rewind();
    text.ReadDataLine();
    text.ReadDataLine();
    for (QUAD& quad : maze.World.Quads) {
        for (VERTEX& corner : quad.Vertex) {
            if (text.AtEnd()) continue;  // no line left: the corner stays all zero
            std::string line = text.ReadDataLine();
            int matched = scan.Scan(line, 5);
            if (IsDataLine(line) && matched < 5) notes.ShortLine(text.LineNumber(), matched, 5, "X Y Z U V");
            const float* f = scan.field;
            NoteOddNumbers(notes, text.LineNumber(), line, f, matched, kCornerNames);
            corner = {f[0], f[1], f[2], f[3], f[4]};
        }
    }
    if (cornerLines % 4 != 0) {
        notes.Add(lastCornerLine, "the last quad is incomplete: " + std::to_string(cornerLines % 4) +
                                      " of its 4 corner lines (a lone last line is dropped, missing corners are 0)");
    }
}

void LoadBounds(MazeText& text, WorldFiles& maze, ScanTemporaries& scan, Notes& notes, std::vector<int>* rectLines) {
    int count = 0;
    while (!text.AtEnd()) {
        text.ReadDataLine();
        ++count;
    }

    maze.Bounds.Count = count;
    maze.Bounds.Rects.assign(count, BoundRect{});
    text.Rewind();
    for (BoundRect& rect : maze.Bounds.Rects) {
        if (text.AtEnd()) {
            if (rectLines) rectLines->push_back(0);
            continue;
        }
        std::string line = text.ReadDataLine();
        int matched = scan.Scan(line, 4);
        if (!IsDataLine(line)) {
            notes.Add(text.LineNumber(),
                      "the empty or comment lines at the end count as one more rectangle, "
                      "which repeats what an earlier line left");
        } else if (matched < 4) {
            notes.ShortLine(text.LineNumber(), matched, 4, "X1 Z1 X2 Z2");
        }
        const float* f = scan.field;
        NoteOddNumbers(notes, text.LineNumber(), line, f, matched, kRectangleNames);
        rect = {f[0], f[1], f[2], f[3]};
        if (rectLines) rectLines->push_back(text.LineNumber());
    }
}

// Caption before the first "|", message after it; every "|" is dropped.
void SplitEventText(const std::string& line, std::string& caption, std::string& message) {
    std::string* target = &caption;
    for (char c : line) {
        if (c == '|') {
            target = &message;
        } else {
            target->push_back(c);
        }
    }
}

void NoteEventText(const MazeText& text, const std::string& line, Notes& notes) {
    for (const auto& [number, comment] : text.SkippedComments()) {
        if (comment.find('|') != std::string::npos) {
            notes.Add(number,
                      "this text line begins with '/', so it is skipped as a comment and the next line "
                      "becomes the zone's text");
        }
    }
    if (!IsDataLine(line)) {
        notes.Add(text.LineNumber(), "the zone has no text line; the empty or comment line at the end is its text");
    } else if (line.find('|') == std::string::npos) {
        float corners[4];
        const bool zoneLine =
            std::sscanf(line.c_str(), "%f %f %f %f", &corners[0], &corners[1], &corners[2], &corners[3]) == 4;
        notes.Add(text.LineNumber(),
                  zoneLine ? "no '|' in the text line, which reads as a zone line: if the zone before it has no "
                             "text line, every later line is paired one off"
                           : "no '|' in the text line: the whole line is the caption and the message is empty");
    }
}

// Cuts `text` to at most `most` bytes, between two characters of its UTF-8; whether it was longer.
bool CutAtCharacter(std::string& text, std::size_t most) {
    if (text.size() <= most) return false;
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return true;
}

// Keeps an event's texts within kMostEventCaptionBytes and kMostEventMessageBytes: a box that
// shows megabytes is not a message, and would take the desktop minutes to lay out.
void BoundEventTexts(EVENTS& zone, int lineNumber, Notes& notes) {
    const std::size_t captionBytes = zone.Caption.size();
    if (CutAtCharacter(zone.Caption, kMostEventCaptionBytes)) {
        zone.Caption += "\u2026";
        notes.Add(lineNumber, "the caption is " + WithThousandsCommas(captionBytes) + " bytes long: only the first " +
                                  WithThousandsCommas(kMostEventCaptionBytes) + " are kept");
    }
    const std::size_t messageBytes = zone.Text.size();
    if (CutAtCharacter(zone.Text, kMostEventMessageBytes)) {
        zone.Text += "\u2026 [cut: the message is " + WithThousandsCommas(messageBytes) +
                     " bytes long, and a message box shows at most " + WithThousandsCommas(kMostEventMessageBytes) +
                     "]";
        notes.Add(lineNumber, "the message is " + WithThousandsCommas(messageBytes) + " bytes long: only the first " +
                                  WithThousandsCommas(kMostEventMessageBytes) +
                                  " are kept, with a note that it is cut");
    }
}

void LoadEvents(MazeText& text, WorldFiles& maze, ScanTemporaries& scan, Notes& notes, std::vector<int>* zoneLines) {
    // A zone line with nothing after it is not counted.
    int droppedLine = 0;
    while (!text.AtEnd()) {
        const std::string line = text.ReadDataLine();
        if (text.AtEnd()) {
            if (IsDataLine(line)) droppedLine = text.LineNumber();
            break;
        }
        ++maze.EventCount;
        text.ReadDataLine();
    }

    maze.EventZones.assign(maze.EventCount, EVENTS{});
    text.Rewind();
    for (EVENTS& zone : maze.EventZones) {
        std::string line = text.ReadDataLine();
        int matched = scan.Scan(line, 4);
        if (IsDataLine(line) && matched < 4) notes.ShortLine(text.LineNumber(), matched, 4, "X1 Z1 X2 Z2");
        if (zoneLines) zoneLines->push_back(text.LineNumber());
        const float* f = scan.field;
        NoteOddNumbers(notes, text.LineNumber(), line, f, matched, kRectangleNames);
        zone.X1 = f[0];
        zone.Z1 = f[1];
        zone.X2 = f[2];
        zone.Z2 = f[3];

        std::string textLine = text.ReadDataLine();
        NoteEventText(text, textLine, notes);
        SplitEventText(Utf8FromFileText(textLine), zone.Caption, zone.Text);
        BoundEventTexts(zone, text.LineNumber(), notes);
    }
    if (droppedLine > 0) notes.Add(droppedLine, "the last zone line has no text line after it, so the zone is dropped");
}

}  // namespace

Status LoadWorldFiles(const fs::path& programDir, WorldFiles& maze, WorldLoadReport* report) {
    return LoadMazeFolder(JoinFixedName(programDir, kMazeFolderName), maze, report);
}

Status LoadMazeFolder(const fs::path& mazeFolder, WorldFiles& maze, WorldLoadReport* report) {
    // All three files must be there before anything is loaded.
    const std::array<const char*, 3> names = {kWorldFileName, kBoundsFileName, kEventsFileName};
    std::array<fs::path, 3> paths;
    std::array<std::string, 3> contents;
    for (std::size_t i = 0; i < names.size(); ++i) {
        paths[i] = JoinFixedName(mazeFolder, names[i]);
        Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(paths[i]);
        if (!bytes) return Fail(bytes.error() + ": " + ShownPath(paths[i]));
        contents[i].assign(bytes->begin(), bytes->end());
    }

    if (report) {
        report->worldFile = paths[0];
        report->boundsFile = paths[1];
        report->eventsFile = paths[2];
    }
    const CNumbers cNumbers;
    WorldFiles loaded;
    ScanTemporaries scan;
    MazeText world(contents[0]), bounds(contents[1]), events(contents[2]);
    Notes worldNotes(report, paths[0]), boundsNotes(report, paths[1]), eventsNotes(report, paths[2]);
    LoadWorld(world, loaded, scan, worldNotes, report);
    LoadBounds(bounds, loaded, scan, boundsNotes, report ? &report->rectLines : nullptr);
    LoadEvents(events, loaded, scan, eventsNotes, report ? &report->zoneLines : nullptr);
    maze = std::move(loaded);
    return {};
}

}  // namespace quillane
