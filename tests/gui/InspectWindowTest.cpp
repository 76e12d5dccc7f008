// The inspect view of the running program at 1x: read back from its window, every sheet is the
// one the program saves, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "gui/ProgramWindow.h"
#include "gui/RunningProgram.h"
#include "gui/X11Session.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::X11Session;

// Whether `sheet` appears whole somewhere in the window's pixels (0xRRGGBB, rows from the top):
// its colours where it is opaque, a grey of the checkerboard where it is clear.
bool Contains(const std::vector<std::uint32_t>& window, int width, const TGLBMP& sheet) {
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
            if (same) return true;
        }
    }
    return false;
}

// What the user chooses before View Options, Inspect Sheets.
struct InspectCase {
    const char* name;
    std::string keys;    // typed into the main window first, if any
    std::string dialog;  // a file dialog those keys open, answered with `answer`
    std::string answer;
    int bitsPerPixel;  // of the quick-saved files
    bool clearPixels;  // the saved sheets have transparent pixels
};

void PrintTo(const InspectCase& c, std::ostream* out) {
    *out << c.name;
}

class InspectWindow : public ::testing::TestWithParam<InspectCase> {};

TEST_P(InspectWindow, AtOneXTheWindowShowsTheSavedSheetsOfAllThreeResolutions) {
    const InspectCase& c = GetParam();
    X11Session x11;
    if (!x11.Connected()) GTEST_SKIP() << "no X display";
    const fs::path folder = test::MakeTempDir();
    const fs::path program = test::CopyProgram(folder);
    // A window tall enough for the 1024 sheet at 1x, its label and the readout line.
    {
        std::ifstream in(folder / "data" / "config.txt");
        std::stringstream text;
        text << in.rdbuf();
        std::string config = text.str();
        const std::string height = "screen_height = 768";
        config.replace(config.find(height), height.size(), "screen_height = 1000");
        std::ofstream(folder / "data" / "config.txt") << config;
    }
    const fs::path picture = folder / "wall.png";
    ASSERT_TRUE(SavePicture(test::NoisePicture(64, 48, 7), picture));
    test::RunningProgram running(folder, {}, picture.string(), program);

    const X11Session::WindowId window = test::WaitForWindow(x11, running, test::kMainTitle);
    ASSERT_NE(window, 0u) << "the main window did not appear";
    const std::string focus = "xdotool windowfocus --sync " + std::to_string(window);
    if (!c.keys.empty()) {
        ASSERT_EQ(std::system((focus + " key --delay 300 " + c.keys).c_str()), 0);
    }
    if (!c.dialog.empty()) {
        const X11Session::WindowId dialog = test::WaitForWindow(x11, running, c.dialog);
        ASSERT_NE(dialog, 0u) << "the " << c.dialog << " dialog did not appear";
        const std::string answer =
            "xdotool windowfocus --sync " + std::to_string(dialog) + " key ctrl+a type --delay 20 '" + c.answer + "'";
        ASSERT_EQ(std::system(answer.c_str()), 0);
        ASSERT_EQ(std::system("xdotool key Return"), 0);
        for (auto end = std::chrono::steady_clock::now() + 20s;
             x11.FindMappedWindow(c.dialog, running.Pid()) && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(100ms);
        }
    }
    // View Options, Inspect Sheets; then Q quick-saves the three sheets.
    ASSERT_EQ(std::system((focus + " key --delay 300 alt+v i").c_str()), 0);
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(std::system((focus + " keydown q sleep 0.2 keyup q").c_str()), 0);

    std::vector<TGLBMP> sheets;
    for (int resolution : kWallResolutionValues) {
        const fs::path saved = folder / "Data" / std::to_string(WallResolutionOf(resolution).width) / "walls1.bmp";
        for (auto end = std::chrono::steady_clock::now() + 20s;
             !fs::exists(saved) && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(100ms);
        }
        std::this_thread::sleep_for(200ms);
        Result<TGLBMP> sheet = LoadPicture(saved);
        ASSERT_TRUE(sheet) << saved << ": " << sheet.error();
        bool clear = false;
        for (std::uint32_t row = 0; sheet->Layout == PixelLayout::Rgba && row < sheet->Height; ++row)
            for (std::uint32_t x = 0; x < sheet->Width; ++x) clear = clear || sheet->At(x, row)[3] == 0;
        EXPECT_EQ(clear, c.clearPixels) << saved;
        EXPECT_EQ(test::FileBytes(saved).at(28), c.bitsPerPixel) << saved;
        sheets.push_back(std::move(*sheet));
    }
    // The view draws its sheets again after the save on its own time (a palette sheet is quantised
    // first), so on a busy machine the first frames read back may still be the earlier ones: look
    // again until every sheet is on screen or the time is up.
    std::vector<bool> shown(sheets.size(), false);
    for (auto end = std::chrono::steady_clock::now() + 20s;;) {
        const X11Session::Geometry geometry = x11.GeometryOf(window);
        const std::vector<std::uint32_t> pixels = x11.Pixels(window);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(geometry.width) * geometry.height);
        for (std::size_t i = 0; i < sheets.size(); ++i)
            shown[i] = shown[i] || Contains(pixels, geometry.width, sheets[i]);
        if (std::all_of(shown.begin(), shown.end(), [](bool s) { return s; }) || std::chrono::steady_clock::now() > end)
            break;
        std::this_thread::sleep_for(250ms);
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE(WallResolutionOf(static_cast<int>(i) + 1).width);
        EXPECT_TRUE(shown[i]);
    }
    x11.SendCloseRequest(window);
    EXPECT_EQ(running.Wait(20s), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, InspectWindow,
    ::testing::Values(InspectCase{"FullColour", "", "", "", 24, false},
                      // File, Use Palette: the sheets in sixteen colours, saved as 8-bit files.
                      InspectCase{"Palette", "alt+f p", "Use Palette",
                                  (test::SourceDir() / "tests/fixtures/palettes/sixteen.hex").string(), 8, false},
                      // Background, Transparent: 32-bit files with alpha, clear pixels on the checkerboard.
                      InspectCase{"Transparent", "alt+b t", "", "", 32, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace quillane
