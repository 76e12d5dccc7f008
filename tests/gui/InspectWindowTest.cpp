// The inspect view of the running program at 1x: read back from its window, every sheet is the
// one the program saves, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "gui/ProgramWindow.h"
#include "gui/RunningProgram.h"
#include "gui/X11Session.h"
#include "imageio/BoxReduce.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "inspect/InspectModel.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::X11Session;

// Where `sheet` appears whole in the window's pixels (0xRRGGBB, rows from the top), its top-left
// corner: its colours where it is opaque, a grey of the checkerboard where it is clear.
std::optional<std::array<int, 2>> Find(const std::vector<std::uint32_t>& window, int width, const TGLBMP& sheet) {
    const int height = static_cast<int>(window.size()) / width;
    const int sheetWidth = static_cast<int>(sheet.Width);
    const int sheetHeight = static_cast<int>(sheet.Height);
    auto shows = [&](std::uint32_t shown, int x, int y) {  // y from the top
        const std::uint8_t* p =
            sheet.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(sheetHeight - 1 - y));
        if (sheet.Layout == PixelLayout::Rgba && p[3] == 0) return shown == 0x999999 || shown == 0xCCCCCC;
        return shown == (std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    };
    for (int top = 0; top + sheetHeight <= height; ++top) {
        for (int left = 0; left + sheetWidth <= width; ++left) {
            bool same = true;
            for (int y = 0; same && y < sheetHeight; ++y) {
                for (int x = 0; same && x < sheetWidth; ++x) {
                    same = shows(window[static_cast<std::size_t>((top + y) * width + left + x)], x, y);
                }
            }
            if (same) return std::array<int, 2>{left, top};
        }
    }
    return std::nullopt;
}

// The sheet Q saves for a resolution into the copied program's folder.
fs::path QuickSaved(const fs::path& folder, int resolution) {
    return folder / "Data" / std::to_string(WallResolutionOf(resolution).width) / "walls1.bmp";
}

// The inspect view's ground, around and between the sheets.
constexpr std::uint32_t kGround = 0x2A2A2E;

// Whether the window shows the inspect view within 20 s. It is drawn on the program's next pass
// after its menu item: until then the window shows the wall view, whose sheet would be taken for
// the view's, and keys meant for the view would reach the wall view. Its ground shows at the left
// edge, beside the sheets centred in it.
bool InspectViewShown(X11Session& x11, X11Session::WindowId window) {
    using namespace std::chrono_literals;
    return test::WaitUntil(
        [&] {
            const int width = x11.GeometryOf(window).width;
            const std::vector<std::uint32_t> pixels = x11.Pixels(window);
            const std::size_t height = width > 0 ? pixels.size() / static_cast<std::size_t>(width) : 0;
            return height > 0 && pixels[height / 2 * static_cast<std::size_t>(width) + 2] == kGround;
        },
        20s);
}

// The window's pixels (0xRRGGBB, rows from the top) and its width, read back at one moment.
struct WindowPixels {
    int width = 0;
    std::vector<std::uint32_t> pixels;
    int Height() const { return width > 0 ? static_cast<int>(pixels.size()) / width : 0; }
};

// A read-back of the window in which every one of `sheets` is on screen whole, with each one's
// top-left corner, within 20 s; else the last read-back, with no place for a sheet it lacks. The
// view may draw its sheets on its own time after the keys that change them (a palette sheet is
// quantised first, a quick save's note covers a corner for a few seconds), so on a busy machine
// the first frames read back may not show them yet.
struct SheetsOnScreen {
    WindowPixels window;
    std::vector<std::optional<std::array<int, 2>>> places;
};
SheetsOnScreen WhenEverySheetIsShown(X11Session& x11, X11Session::WindowId window, const std::vector<TGLBMP>& sheets) {
    SheetsOnScreen shown;
    test::WaitUntil(
        [&] {
            shown.window = {x11.GeometryOf(window).width, x11.Pixels(window)};
            shown.places.clear();
            for (const TGLBMP& sheet : sheets) {
                shown.places.push_back(shown.window.Height() > 0 ? Find(shown.window.pixels, shown.window.width, sheet)
                                                                 : std::nullopt);
            }
            return std::all_of(shown.places.begin(), shown.places.end(), [](const auto& at) { return at.has_value(); });
        },
        20s);
    return shown;
}

// Whether the label under a sheet shown `shownWidth` x `shownHeight` screen pixels large with its
// top-left corner at `place` is whole, in the desktop's font: ink below the sheet's frame, at
// least as many rows as a small capital takes, ending above a row of the view's ground (so that
// neither the window's edge nor the readout line cuts it).
::testing::AssertionResult LabelWholeUnder(const WindowPixels& window, std::array<int, 2> place, int shownWidth,
                                           int shownHeight) {
    const int left = place[0], right = left + shownWidth, below = place[1] + shownHeight;
    const int height = window.Height();
    const auto groundRow = [&](int y) {
        for (int x = left; x < right; ++x)
            if (window.pixels[static_cast<std::size_t>(y * window.width + x)] != kGround) return false;
        return true;
    };
    int first = -1, last = -1;
    for (int y = below + 1; y < std::min(height, below + 1 + kInspectLabelHeight); ++y) {
        if (groundRow(y)) continue;
        if (first < 0) first = y;
        last = y;
    }
    if (first < 0) return ::testing::AssertionFailure() << "no label under the sheet at " << left << "," << place[1];
    if (last - first + 1 < 6) return ::testing::AssertionFailure() << "the label is " << last - first + 1 << " rows";
    if (last + 1 >= height || !groundRow(last + 1))
        return ::testing::AssertionFailure() << "the label is cut at row " << last + 1;
    return ::testing::AssertionSuccess();
}

// The copied program started on a noise picture, and its main window once it is shown.
class InspectProgram : public test::CopiedProgramTest {
protected:
    void Start(unsigned pictureSeed, const std::string& environment = {}) {
        const fs::path picture = folder / "wall.png";
        ASSERT_TRUE(SavePicture(test::NoisePicture(64, 48, pictureSeed), picture));
        running.emplace(folder, environment, picture.string(), executable);
        window = test::WaitForWindow(x11, *running, test::kMainTitle);
        ASSERT_NE(window, 0u) << "the main window did not appear";
    }
    // View Options, Inspect Sheets; whether the window shows the view within 20 s.
    bool ShowInspectSheets() {
        return test::ChooseFromMenu(x11, *running, window, "alt+v", "i") && InspectViewShown(x11, window);
    }
    // Types `keys` (xdotool's key words) into the main window.
    void Type(const std::string& keys) {
        ASSERT_EQ(std::system(("xdotool windowfocus --sync " + std::to_string(window) + " " + keys).c_str()), 0);
    }
    // Q, and the three sheets it saved once each is there; none when one was not saved.
    std::vector<TGLBMP> QuickSaveSheets() {
        Type("keydown q sleep 0.2 keyup q");
        std::vector<TGLBMP> sheets;
        for (int resolution : kWallResolutionValues) {
            const fs::path saved = QuickSaved(folder, resolution);
            if (!test::WaitForFile(saved)) {
                ADD_FAILURE() << saved << " was not saved";
                return {};
            }
            Result<TGLBMP> sheet = LoadPicture(saved);
            if (!sheet) {
                ADD_FAILURE() << saved << ": " << sheet.error();
                return {};
            }
            sheets.push_back(std::move(*sheet));
        }
        return sheets;
    }
    void Close() {
        x11.SendCloseRequest(window);
        EXPECT_EQ(running->Wait(20s), std::optional<int>(0));
    }

    std::optional<test::RunningProgram> running;
    X11Session::WindowId window = 0;
};

// What the user chooses before View Options, Inspect Sheets.
struct InspectCase {
    const char* name;
    std::string menu;    // a menu chosen from in the main window first, if any ("alt+f")
    std::string item;    // the key of its item
    std::string dialog;  // a file dialog that item opens, answered with `answer`
    std::string answer;
    int bitsPerPixel;  // of the quick-saved files
    bool clearPixels;  // the saved sheets have transparent pixels
};

void PrintTo(const InspectCase& c, std::ostream* out) {
    *out << c.name;
}

class InspectWindow : public InspectProgram, public ::testing::WithParamInterface<InspectCase> {};

TEST_P(InspectWindow, AtOneXTheWindowShowsTheSavedSheetsOfAllThreeResolutions) {
    const InspectCase& c = GetParam();
    // A window tall enough for the 1024 sheet at 1x, its label and the readout line.
    SetInConfig("screen_height = 768", "screen_height = 1000");
    Start(7);
    if (!c.menu.empty()) {
        ASSERT_TRUE(test::ChooseFromMenu(x11, *running, window, c.menu, c.item));
    }
    if (!c.dialog.empty()) {
        const X11Session::WindowId dialog = test::WaitForWindow(x11, *running, c.dialog);
        ASSERT_NE(dialog, 0u) << "the " << c.dialog << " dialog did not appear";
        const std::string answer =
            "xdotool windowfocus --sync " + std::to_string(dialog) + " key ctrl+a type --delay 20 '" + c.answer + "'";
        ASSERT_EQ(std::system(answer.c_str()), 0);
        ASSERT_EQ(std::system("xdotool key Return"), 0);
        for (auto end = std::chrono::steady_clock::now() + 20s;
             x11.FindMappedWindow(c.dialog, running->Pid()) && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(100ms);
        }
    }
    // View Options, Inspect Sheets; then Q quick-saves the three sheets.
    ASSERT_TRUE(ShowInspectSheets()) << "the inspect view is not shown";
    const std::vector<TGLBMP> sheets = QuickSaveSheets();
    ASSERT_EQ(sheets.size(), kWallResolutionValues.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const TGLBMP& sheet = sheets[i];
        const fs::path saved = QuickSaved(folder, static_cast<int>(i) + 1);
        bool clear = false;
        for (std::uint32_t row = 0; sheet.Layout == PixelLayout::Rgba && row < sheet.Height; ++row)
            for (std::uint32_t x = 0; x < sheet.Width; ++x) clear = clear || sheet.At(x, row)[3] == 0;
        EXPECT_EQ(clear, c.clearPixels) << saved;
        EXPECT_EQ(test::FileBytes(saved).at(28), c.bitsPerPixel) << saved;
    }
    const SheetsOnScreen shown = WhenEverySheetIsShown(x11, window, sheets);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE(WallResolutionOf(static_cast<int>(i) + 1).width);
        EXPECT_TRUE(shown.places[i].has_value());
    }
    Close();
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, InspectWindow,
    ::testing::Values(InspectCase{"FullColour", "", "", "", "", 24, false},
                      // File, Use Palette: the sheets in sixteen colours, saved as 8-bit files.
                      InspectCase{"Palette", "alt+f", "p", "Use Palette",
                                  (test::SourceDir() / "tests/fixtures/palettes/sixteen.hex").string(), 8, false},
                      // Background, Transparent: 32-bit files with alpha, clear pixels on the checkerboard.
                      InspectCase{"Transparent", "alt+b", "t", "", "", 32, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The readout line as the program shows it: Y puts it on the clipboard, read back with xclip. A
// copy that has not arrived yet reads as empty.
std::string ReadoutCopied(X11Session::WindowId window) {
    if (std::system(("xdotool windowfocus --sync " + std::to_string(window) + " key y").c_str()) != 0) return {};
    std::string text;
    if (FILE* pipe = popen("xclip -o -selection clipboard 2>/dev/null", "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        pclose(pipe);
    }
    return text;
}

// What the readout names: the sheet pixel and the colour.
struct Named {
    int resolution = 0, x = 0, y = 0;
    std::uint32_t colour = 0;
    bool operator==(const Named&) const = default;
};
std::optional<Named> NamedBy(const std::string& readout) {
    Named named;
    if (std::sscanf(readout.c_str(), "%d  X %d Y %d", &named.resolution, &named.x, &named.y) != 3) return std::nullopt;
    const std::size_t hash = readout.find('#');
    if (hash == std::string::npos || hash + 7 > readout.size()) return std::nullopt;
    named.colour = static_cast<std::uint32_t>(std::stoul(readout.substr(hash + 1, 6), nullptr, 16));
    return named;
}

// A place on a sheet in the middle third of the window where the picture shows: colours other
// than the view's ground, the frames and the black background, for 8 pixels to the right and
// downwards from it.
std::optional<std::array<int, 2>> PictureOnSheet(const std::vector<std::uint32_t>& pixels, int width) {
    const int height = width > 0 ? static_cast<int>(pixels.size()) / width : 0;
    auto onPicture = [&](int x, int y) {
        const std::uint32_t shown = pixels[static_cast<std::size_t>(y * width + x)];
        return shown != kGround && shown != 0x585860 && shown != 0xD2D2DC && shown != 0;
    };
    for (int y = height / 3; y < height * 2 / 3; y += 5) {
        for (int x = 0; x + 8 < width; x += 3) {
            bool all = true;
            for (int step = 0; step < 8 && all; ++step) all = onPicture(x + step, y) && onPicture(x, y + step);
            if (all) return std::array<int, 2>{x, y};
        }
    }
    return std::nullopt;
}

// Under a fractional or whole scale factor, moving the real pointer one device pixel at a time
// across the chosen sheet names one sheet pixel after the other, each the one under the pointer:
// its colour is the colour the window shows there.
class InspectReadoutScaled : public InspectProgram, public ::testing::WithParamInterface<const char*> {};

TEST_P(InspectReadoutScaled, EveryDevicePixelNamesItsOwnSheetPixel) {
    // A window that fits the test display's screen scaled by 2 (which X can read back whole).
    SetInConfig("screen_width = 1024", "screen_width = 640");
    SetInConfig("screen_height = 768", "screen_height = 480");
    Start(11, std::string("QT_SCALE_FACTOR=") + GetParam());
    const std::string id = std::to_string(window);
    ASSERT_TRUE(ShowInspectSheets()) << "the inspect view is not shown";
    // At 1x: the fitted view of this small window is reduced. The window takes its keys in turn, so
    // once a copy of the readout line (Y) has arrived, the view has taken the 1 before it and drawn
    // at 1x.
    ASSERT_EQ(std::system("printf '' | xclip -selection clipboard"), 0);
    Type("key 1");
    ASSERT_TRUE(test::WaitUntil([&] { return !ReadoutCopied(window).empty(); }, 20s)) << "no copy of the readout";

    const int width = x11.GeometryOf(window).width;
    std::vector<std::uint32_t> pixels = x11.Pixels(window);
    ASSERT_GT(width, 0);

    // Each step: the pointer to a device pixel of the window, then the readout read back until it
    // names the pixel the window shows there (or the time is up).
    // A sheet pixel seen on screen lasts a few device pixels where the picture is magnified, so
    // the colour alone does not tell a readout already new: with `expected` it is waited for.
    auto readAt = [&](int x, int y, std::optional<Named> expected) -> std::optional<Named> {
        const std::string move = "xdotool mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y);
        EXPECT_EQ(std::system(move.c_str()), 0);
        std::optional<Named> named;
        for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
            named = NamedBy(ReadoutCopied(window));
            pixels = x11.Pixels(window);
            if (named &&
                (expected ? *named == *expected : named->colour == pixels[static_cast<std::size_t>(y * width + x)])) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        return named;
    };
    const std::optional<std::array<int, 2>> start = PictureOnSheet(pixels, width);
    ASSERT_TRUE(start) << "no sheet on screen";
    const int startX = (*start)[0], startY = (*start)[1];
    const std::optional<Named> first = readAt(startX, startY, std::nullopt);
    ASSERT_TRUE(first) << "no readout of a sheet pixel: \"" << ReadoutCopied(window) << "\"";
    for (int step = 0; step < 8; ++step) {
        for (const bool across : {true, false}) {
            const int x = startX + (across ? step : 0), y = startY + (across ? 0 : step);
            const Named expected{first->resolution, first->x + (across ? step : 0), first->y + (across ? 0 : step),
                                 pixels[static_cast<std::size_t>(y * width + x)]};
            const std::optional<Named> named = readAt(x, y, expected);
            ASSERT_TRUE(named) << "no readout at device pixel " << x << "," << y;
            EXPECT_EQ(*named, expected) << "device pixel " << x << "," << y << " names sheet pixel " << named->x << ","
                                        << named->y;
        }
    }
    Close();
}

INSTANTIATE_TEST_SUITE_P(ScaleFactors, InspectReadoutScaled, ::testing::Values("1.25", "1.5", "2"),
                         [](const auto& testInfo) {
                             std::string name = testInfo.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "Scale" + name;
                         });

// Profile, classic-4x5, then View Options, Inspect Sheets: the pointer over the picture on a sheet,
// the readout (copied with Y) names the sheet by the profile's resolution and the piece there by
// its kind and cell.
class InspectProfile : public InspectProgram {};

TEST_F(InspectProfile, TheReadoutOverACameraProfilesSheetNamesItsPiece) {
    Start(13);
    ASSERT_TRUE(test::ChooseFromMenu(x11, *running, window, "alt+p", "l"));
    ASSERT_TRUE(ShowInspectSheets()) << "the inspect view is not shown";

    const int width = x11.GeometryOf(window).width;
    ASSERT_GT(width, 0);
    // The sheets are drawn on a pass after the view is shown.
    std::optional<std::array<int, 2>> onSheet;
    ASSERT_TRUE(test::WaitUntil([&] { return (onSheet = PictureOnSheet(x11.Pixels(window), width)).has_value(); }, 20s))
        << "no sheet on screen";
    const std::string move = "xdotool mousemove --window " + std::to_string(window) + " " +
                             std::to_string((*onSheet)[0] + 4) + " " + std::to_string((*onSheet)[1] + 4);
    ASSERT_EQ(std::system(move.c_str()), 0);
    std::string readout;
    const bool named = test::WaitUntil(
        [&] {
            readout = ReadoutCopied(window);
            return readout.find(" CELL ") != std::string::npos;
        },
        20s);
    EXPECT_TRUE(named) << "the readout names no piece: \"" << readout << "\"";
    EXPECT_TRUE(readout.starts_with("176x120  X ") || readout.starts_with("224x136  X ") ||
                readout.starts_with("320x200  X "))
        << readout;
    EXPECT_TRUE(readout.find(" FRONT CELL ") != std::string::npos || readout.find(" SIDE CELL ") != std::string::npos)
        << readout;
    Close();
}

// At the size the program starts at (1024 x 768), the inspect view fits the three sheets at a step
// below 1x: each is on screen whole, every pixel the mean of the block it covers (checked again by
// an independent reader of the window and the saved sheet), its label whole under it.
class InspectFit : public InspectProgram {};

TEST_F(InspectFit, AtTheStartingSizeEverySheetAndLabelIsWholeAtAReducedStep) {
    Start(5);
    // Moved off the fit and back with 0, then Q saves the sheets shown.
    ASSERT_TRUE(ShowInspectSheets()) << "the inspect view is not shown";
    Type("key --delay 300 1 0");
    const std::vector<TGLBMP> sheets = QuickSaveSheets();
    ASSERT_EQ(sheets.size(), kWallResolutionValues.size());
    // Whichever step the fit took, every sheet is on screen reduced by it.
    int shrink = 0;
    WindowPixels shown;
    std::vector<std::array<int, 2>> places;
    for (auto end = std::chrono::steady_clock::now() + 20s; shrink == 0 && std::chrono::steady_clock::now() < end;) {
        shown = {x11.GeometryOf(window).width, x11.Pixels(window)};
        for (int step = 2; step <= 4 && shrink == 0 && shown.Height() > 0; ++step) {
            places.clear();
            for (const TGLBMP& sheet : sheets) {
                const Result<TGLBMP> reduced = BoxReduced(sheet, step);
                ASSERT_TRUE(reduced);
                if (const auto place = Find(shown.pixels, shown.width, *reduced)) places.push_back(*place);
            }
            if (places.size() == sheets.size()) shrink = step;
        }
        if (shrink == 0) std::this_thread::sleep_for(250ms);
    }
    ASSERT_NE(shrink, 0) << "the three sheets are not all on screen whole at one reduced step";
    const int width = shown.width, height = shown.Height();

    TGLBMP picture =
        *BlankPicture(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), PixelLayout::Rgb);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(height - 1 - y));
            const std::uint32_t colour = shown.pixels[static_cast<std::size_t>(y * width + x)];
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
        }
    }
    const fs::path windowFile = folder / "window.bmp";
    ASSERT_TRUE(SavePicture(picture, windowFile));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const fs::path saved = QuickSaved(folder, static_cast<int>(i) + 1);
        SCOPED_TRACE(saved.string());
        const std::string check = "python3 " + (test::SourceDir() / "tests/gui/box_means.py").string() + " " +
                                  windowFile.string() + " " + saved.string() + " " + std::to_string(shrink) + " " +
                                  std::to_string(places[i][0]) + " " + std::to_string(places[i][1]);
        EXPECT_EQ(std::system(check.c_str()), 0);
        EXPECT_TRUE(LabelWholeUnder(shown, places[i], static_cast<int>((sheets[i].Width + shrink - 1) / shrink),
                                    static_cast<int>((sheets[i].Height + shrink - 1) / shrink)));
    }
    // The pointer over the first screen pixels of each sheet, through real pointer events: the
    // readout names the top-left sheet pixel of the block each one shows, and its saved colour.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        for (const auto& [column, row] : {std::array<int, 2>{0, 0}, {1, 0}, {3, 2}, {2, 5}}) {
            const int x = places[i][0] + column, y = places[i][1] + row;
            const int sheetX = column * shrink, sheetY = row * shrink;
            const std::uint8_t* pixel = sheets[i].At(static_cast<std::uint32_t>(sheetX), sheets[i].Height - 1 - sheetY);
            const Named expected{WallResolutionOf(static_cast<int>(i) + 1).width, sheetX, sheetY,
                                 std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2]};
            const std::string move = "xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) +
                                     " " + std::to_string(y);
            ASSERT_EQ(std::system(move.c_str()), 0);
            std::optional<Named> named;
            for (auto end = std::chrono::steady_clock::now() + 5s;
                 named != expected && std::chrono::steady_clock::now() < end;) {
                std::this_thread::sleep_for(50ms);
                named = NamedBy(ReadoutCopied(window));
            }
            EXPECT_EQ(named, expected) << "screen pixel " << column << "," << row << " of sheet " << i;
        }
    }
    Close();
}

// The window started at its configured size (1024 x 768, too low for the sheets at 1x) and then
// made larger, and maximised where a window manager can, gives the inspect view its whole drawing
// area: at 1x each of the three sheets is on screen whole, pixel for pixel the sheet Q saves, with
// its label whole under it.
class InspectSized : public InspectProgram {};

TEST_F(InspectSized, MadeLargerAndMaximisedTheWindowHoldsEverySheetWholeAtOneX) {
    Start(3);
    ASSERT_TRUE(ShowInspectSheets()) << "the inspect view is not shown";
    const std::vector<TGLBMP> sheets = QuickSaveSheets();
    ASSERT_EQ(sheets.size(), kWallResolutionValues.size());
    const auto everySheetWhole = [&](const char* when) {
        SCOPED_TRACE(when);
        const SheetsOnScreen shown = WhenEverySheetIsShown(x11, window, sheets);
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            SCOPED_TRACE(WallResolutionOf(static_cast<int>(i) + 1).width);
            ASSERT_TRUE(shown.places[i].has_value()) << "the sheet is not whole in the window, "
                                                     << test::Describe(x11.GeometryOf(window));
            EXPECT_TRUE(LabelWholeUnder(shown.window, *shown.places[i], static_cast<int>(sheets[i].Width),
                                        static_cast<int>(sheets[i].Height)));
        }
    };

    ASSERT_TRUE(test::SizeWindow(x11, window, 1200, 900)) << test::Describe(x11.GeometryOf(window));
    Type("key 1");
    everySheetWhole("made larger");
    if (std::getenv("QUILLANE_TEST_WINDOW_MANAGER")) {
        ASSERT_TRUE(test::MaximiseWindow(x11, window))
            << test::Describe(x11.OuterGeometryOf(window)) << " in " << test::Describe(x11.WorkArea());
        everySheetWhole("maximised");
    }
    Close();
}

}  // namespace
}  // namespace quillane
