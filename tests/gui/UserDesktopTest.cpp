// The program on a user's desktop rather than in the tests' bare setting: a window manager that
// frames windows (./test runs the GUI tests again under one), a keyboard layout without Latin
// letters, quick taps of keys, and no display at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "gui/ProgramWindow.h"
#include "gui/RunningProgram.h"
#include "gui/X11Session.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::X11Session;

using test::Describe;
using test::kHelpTitle;
using test::kMainTitle;
// X key codes of physical keys (the kernel's scan codes plus 8).
constexpr unsigned kEscapeKeyCode = 9;
constexpr unsigned kQKeyCode = 24;
// The folders quick saves write to, one per resolution.
constexpr const char* kResolutions[] = {"640", "800", "1024"};

std::string CommandOutput(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

// The display's keyboard layouts set to `layouts` for the test's length, then set back.
class KeyboardLayouts {
public:
    explicit KeyboardLayouts(const std::string& layouts)
        : previous_(CommandOutput("setxkbmap -query | sed -n 's/^layout: *//p'")) {
        while (!previous_.empty() && (previous_.back() == '\n' || previous_.back() == ' ')) previous_.pop_back();
        set_ = std::system(("setxkbmap -layout " + layouts).c_str()) == 0;
    }
    ~KeyboardLayouts() {
        if (!previous_.empty()) std::system(("setxkbmap -layout " + previous_).c_str());
    }
    bool Set() const { return set_; }

private:
    std::string previous_;
    bool set_ = false;
};

bool SameGeometry(const X11Session::Geometry& a, const X11Session::Geometry& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool Near(const X11Session::Geometry& a, const X11Session::Geometry& b, int tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
           std::abs(a.width - b.width) <= tolerance && std::abs(a.height - b.height) <= tolerance;
}

class UserDesktopTest : public test::CopiedProgramTest {
protected:
    void Start(const std::string& environment = {}) { program.emplace(folder, environment, std::string(), executable); }
    // The configuration's window size (the bundled one asks for 1024 x 768).
    void SetWindowSize(int width, int height) {
        SetInConfig("screen_width = 1024", "screen_width = " + std::to_string(width));
        SetInConfig("screen_height = 768", "screen_height = " + std::to_string(height));
    }

    X11Session::WindowId WaitForWindow(const std::string& title) { return test::WaitForWindow(x11, *program, title); }
    // Gives the window the keyboard, as a click on it would.
    void Focus(X11Session::WindowId window) {
        ASSERT_EQ(std::system(("xdotool windowfocus --sync " + std::to_string(window)).c_str()), 0);
    }
    // The outer frame once it is `expected` (to `tolerance` pixels), or as it is after a few seconds.
    X11Session::Geometry SettledFrame(X11Session::WindowId window, const X11Session::Geometry& expected,
                                      int tolerance = 0) {
        X11Session::Geometry frame = x11.OuterGeometryOf(window);
        for (auto end = std::chrono::steady_clock::now() + 5s;
             !Near(frame, expected, tolerance) && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(50ms);
            frame = x11.OuterGeometryOf(window);
        }
        return frame;
    }
    // Escape held for `hold` (as a user presses it, by default): whether the program ended with
    // status 0 within 20 s.
    ::testing::AssertionResult EscapeEnds(std::chrono::milliseconds hold = 150ms) {
        x11.PressKeyCode(kEscapeKeyCode, hold);
        const std::optional<int> status = program->Wait(20s);
        if (status == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << (status ? "the program ended with status " + std::to_string(*status)
                                                        : std::string("the program did not end"));
    }
    // Help, About This Program, from the main window's menu bar.
    X11Session::WindowId OpenHelp(X11Session::WindowId main) {
        EXPECT_TRUE(test::ChooseFromMenu(x11, *program, main, "alt+h", "a"));
        return WaitForWindow(kHelpTitle);
    }

    std::optional<test::RunningProgram> program;
};

TEST_F(UserDesktopTest, BothWindowsArePlacedByTheirFramesAndCarryTheProgramsIcon) {
    // The bundled configuration asks for 1024 x 768; the screen is 1280 x 1024, less any panel.
    const X11Session::Geometry area = x11.WorkArea();
    Start();
    const X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    const X11Session::Geometry mainFrame = SettledFrame(main, {area.x, area.y, 1024, 768});
    EXPECT_TRUE(SameGeometry(mainFrame, {area.x, area.y, 1024, 768})) << Describe(mainFrame);
    if (std::getenv("QUILLANE_TEST_WINDOW_MANAGER")) {
        const X11Session::Geometry client = x11.GeometryOf(main);
        EXPECT_LT(client.height, mainFrame.height) << "the window manager was to frame the window";
    }
    EXPECT_TRUE(x11.HasIcon(main));

    const X11Session::WindowId help = OpenHelp(main);
    ASSERT_NE(help, 0u) << "the help window did not appear";
    const X11Session::Geometry helpFrame = SettledFrame(help, area);
    EXPECT_TRUE(SameGeometry(helpFrame, area)) << Describe(helpFrame) << " in " << Describe(area);
    EXPECT_TRUE(x11.HasIcon(help));

    Focus(help);
    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    Focus(main);
    EXPECT_TRUE(EscapeEnds());
}

TEST_F(UserDesktopTest, AWindowLargerThanTheScreenIsFittedToItWithItsDrawingAreaOnScreen) {
    SetWindowSize(1600, 1200);
    const X11Session::Geometry area = x11.WorkArea();
    Start();
    const X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    const X11Session::Geometry frame = SettledFrame(main, area);
    EXPECT_TRUE(SameGeometry(frame, area)) << Describe(frame) << " in " << Describe(area);
    // The sheet is drawn from the client area's bottom edge up.
    const X11Session::Geometry client = x11.GeometryOf(main);
    EXPECT_LE(client.y + client.height, area.y + area.height) << Describe(client);
}

// Under a scale factor of 2 the configured 640 x 480 are toolkit units, 1280 x 960 device pixels
// frame included, at the work area's corner; the help window covers the work area; and the sheet
// is drawn one device pixel for each of its pixels, the very pixels a quick save writes.
TEST_F(UserDesktopTest, UnderAScaleFactorTheWindowsKeepTheirPlacesAndSizesAndTheSheetStaysCrisp) {
    SetWindowSize(640, 480);
    const X11Session::Geometry area = x11.WorkArea();
    Start("QT_SCALE_FACTOR=2");
    const X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    // A frame an odd number of device pixels thick is no whole number of units: the client area
    // may come out one device pixel short.
    const X11Session::Geometry expected{area.x, area.y, 1280, 960};
    const X11Session::Geometry frame = SettledFrame(main, expected, 1);
    EXPECT_EQ(frame.x, area.x);
    EXPECT_EQ(frame.y, area.y);
    EXPECT_TRUE(Near(frame, expected, 1)) << Describe(frame);

    Focus(main);
    x11.PressKeyCode(kQKeyCode, 150ms);
    const fs::path sheet = folder / "Data" / "640" / "walls1.bmp";
    ASSERT_TRUE(test::WaitForFile(sheet)) << sheet;
    const Result<TGLBMP> loaded = LoadPicture(sheet);
    ASSERT_TRUE(loaded) << sheet << ": " << loaded.error();
    const TGLBMP& saved = *loaded;
    const X11Session::Geometry client = x11.GeometryOf(main);
    const std::vector<std::uint32_t> shown = x11.Pixels(main);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(client.width) * client.height);
    const int width = static_cast<int>(saved.Width), height = static_cast<int>(saved.Height);
    ASSERT_GE(client.height, height);
    ASSERT_GE(client.width, width);
    // The sheet sits in the client area's bottom-left corner; the saved picture's rows run upwards.
    // The window's and the off-screen renderer's arithmetic may round a channel apart by one, and
    // a few edge pixels further; a sheet stretched over two device pixels would differ nearly
    // everywhere.
    int differing = 0;
    for (int row = 0; row < height; ++row) {
        const std::size_t shownRow = static_cast<std::size_t>(client.height - 1 - row) * client.width;
        for (int column = 0; column < width; ++column) {
            const std::uint8_t* rgb = saved.At(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
            const std::uint32_t pixel = shown[shownRow + static_cast<std::size_t>(column)];
            for (int channel = 0; channel < 3; ++channel) {
                const int on = static_cast<int>(pixel >> (16 - 8 * channel) & 0xFF);
                if (std::abs(on - rgb[channel]) > 1) {
                    ++differing;
                    break;
                }
            }
        }
    }
    EXPECT_LT(differing * 100, width * height) << differing << " of " << width * height << " sheet pixels differ";

    const X11Session::WindowId help = OpenHelp(main);
    ASSERT_NE(help, 0u) << "the help window did not appear";
    const X11Session::Geometry helpFrame = SettledFrame(help, area, 1);
    EXPECT_EQ(helpFrame.x, area.x);
    EXPECT_EQ(helpFrame.y, area.y);
    EXPECT_TRUE(Near(helpFrame, area, 1)) << Describe(helpFrame) << " in " << Describe(area);
    Focus(help);
    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    Focus(main);
    EXPECT_TRUE(EscapeEnds());
}

TEST_F(UserDesktopTest, LetterKeysAreTheirLabelOnALatinLayoutAndTheirPlaceOnOthers) {
    // X key codes are physical places: 24 is Q's place on a US keyboard, 38 is A's.
    struct Case {
        const char* layout;
        unsigned quickSaveKey;  // the key that quick-saves under the layout
        unsigned otherKey;      // a key that must not
    } const cases[] = {
        {"fr", 38, 24},  // AZERTY: Q is labelled in A's place, A in Q's
        // Dvorak: Q is labelled in X's place; the apostrophe in Q's place is no letter at all
        {"us -variant dvorak", 53, 24},
        {"ru", 24, 38},  // Cyrillic letters: the key in Q's place
        {"gr", 24, 38},  // Greek puts a semicolon in Q's place, and is still no Latin layout
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const KeyboardLayouts layout(c.layout);
        if (!layout.Set()) GTEST_SKIP() << "the layout cannot be set (setxkbmap, xkb-data)";
        for (const char* resolution : kResolutions) fs::remove_all(folder / "Data" / resolution);
        Start();
        const X11Session::WindowId main = WaitForWindow(kMainTitle);
        ASSERT_NE(main, 0u) << "the main window did not appear";
        Focus(main);
        x11.PressKeyCode(c.otherKey, 150ms);
        std::this_thread::sleep_for(1s);
        EXPECT_FALSE(fs::exists(folder / "Data" / "640" / "walls1.bmp")) << "the other key quick-saved";
        x11.PressKeyCode(c.quickSaveKey, 150ms);
        for (const char* resolution : kResolutions) {
            const fs::path sheet = folder / "Data" / resolution / "walls1.bmp";
            EXPECT_TRUE(test::WaitForFile(sheet)) << sheet;
        }
        EXPECT_TRUE(EscapeEnds());
    }
}

// A quick save names what it wrote over the top-right corner of the drawing for a few seconds,
// and the corner shows the view again afterwards, without a box to close.
TEST_F(UserDesktopTest, AQuickSaveSaysWhatItWroteInTheWindowForAFewSeconds) {
    Start();
    const X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    Focus(main);
    const X11Session::Geometry client = x11.GeometryOf(main);
    // The top-right corner, below any menu bar.
    const auto corner = [&] {
        const std::vector<std::uint32_t> pixels = x11.Pixels(main);
        std::vector<std::uint32_t> part;
        if (pixels.size() != static_cast<std::size_t>(client.width) * client.height) return part;
        for (int y = 0; y < 120; ++y) {
            for (int x = client.width - 300; x < client.width; ++x) part.push_back(pixels[y * client.width + x]);
        }
        return part;
    };
    const auto differing = [](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        int count = 0;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) count += a[i] != b[i];
        return count;
    };
    ASSERT_FALSE(test::SettledPixels(x11, main).empty()) << "the window did not settle";
    const std::vector<std::uint32_t> before = corner();
    ASSERT_FALSE(before.empty());
    const auto saved = std::chrono::steady_clock::now();
    x11.PressKeyCode(kQKeyCode, 150ms);
    int changed = 0;
    for (auto end = saved + 4s; changed < 200 && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(100ms);
        changed = differing(before, corner());
    }
    EXPECT_GE(changed, 200) << "no note appeared in the window's top-right corner";
    EXPECT_TRUE(fs::exists(folder / "Data" / "1024" / "walls1.bmp"));
    EXPECT_EQ(x11.FindMappedWindow("Error", program->Pid()), 0u);
    for (auto end = saved + 15s; changed > 0 && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(200ms);
        changed = differing(before, corner());
    }
    EXPECT_EQ(changed, 0) << "the note stayed";
    EXPECT_GE(std::chrono::steady_clock::now() - saved, 3s) << "the note went too soon to be read";
    EXPECT_TRUE(EscapeEnds());
}

// A picture opened from the command line is in File, Open Recent the next time the program runs,
// kept in the user's configuration folder.
TEST_F(UserDesktopTest, RecentPicturesOutlastARestart) {
    const fs::path config = folder / "config";
    const fs::path picture = folder / "pictures" / "red.png";
    fs::create_directories(picture.parent_path());
    ASSERT_TRUE(SavePicture(test::PictureOf(64, 64, [](int, int) { return test::Rgb{255, 0, 0}; }), picture));
    const std::string environment = "XDG_CONFIG_HOME=" + config.string();
    // How much of the window shows the red picture's walls.
    const auto redPixels = [&](X11Session::WindowId window) {
        int red = 0;
        for (const std::uint32_t pixel : x11.Pixels(window)) {
            const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
                      b = static_cast<int>(pixel & 0xFF);
            red += r > 80 && 4 * g < r && 4 * b < r;
        }
        return red;
    };
    const auto waitForRed = [&](X11Session::WindowId window) {
        for (auto end = std::chrono::steady_clock::now() + 20s;
             redPixels(window) < 20000 && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(100ms);
        }
        return redPixels(window);
    };

    program.emplace(folder, environment, picture.string(), executable);
    X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    EXPECT_GE(waitForRed(main), 20000) << "the picture named on the command line is not shown";
    Focus(main);
    ASSERT_TRUE(EscapeEnds());
    EXPECT_TRUE(fs::exists(config / "quillane" / "quillane.ini"));

    program.emplace(folder, environment, std::string(), executable);
    main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear again";
    ASSERT_FALSE(test::SettledPixels(x11, main).empty()) << "the window did not settle";
    EXPECT_LT(redPixels(main), 1000) << "the bundled wall was to be shown first";
    // File, Open Recent, the first picture.
    ASSERT_TRUE(test::ThroughMenus(x11, *program, main, {"key alt+f", "key t", "key 1"}));
    EXPECT_GE(waitForRed(main), 20000) << "File, Open Recent did not open the picture";
    Focus(main);
    EXPECT_TRUE(EscapeEnds());
}

// The window can be made larger and maximised; the wall view keeps its sheet as it was in the
// lower-left corner of the drawing area.
TEST_F(UserDesktopTest, TheWindowCanBeSizedAndMaximisedAndTheSheetStaysInTheLowerLeftCorner) {
    const X11Session::Geometry area = x11.WorkArea();
    Start();
    const X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    SettledFrame(main, {area.x, area.y, 1024, 768});
    // The lower-left 480 x 300 pixels of the client area, where the 640 sheet lies.
    const auto lowerLeft = [&] {
        const X11Session::Geometry client = x11.GeometryOf(main);
        const std::vector<std::uint32_t> pixels = x11.Pixels(main);
        std::vector<std::uint32_t> part;
        if (pixels.size() != static_cast<std::size_t>(client.width) * client.height || client.height < 300) return part;
        for (int y = client.height - 300; y < client.height; ++y) {
            for (int x = 0; x < 480; ++x) part.push_back(pixels[static_cast<std::size_t>(y) * client.width + x]);
        }
        return part;
    };
    ASSERT_FALSE(test::SettledPixels(x11, main).empty()) << "the window did not settle";
    const std::vector<std::uint32_t> sheet = lowerLeft();
    ASSERT_FALSE(sheet.empty());
    const auto sheetStays = [&] {
        for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
            if (lowerLeft() == sheet) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    };
    EXPECT_TRUE(test::SizeWindow(x11, main, 1200, 900)) << Describe(x11.GeometryOf(main));
    EXPECT_TRUE(sheetStays()) << "the sheet moved or changed with the window's size";

    if (std::getenv("QUILLANE_TEST_WINDOW_MANAGER")) {
        EXPECT_TRUE(test::MaximiseWindow(x11, main)) << Describe(x11.OuterGeometryOf(main)) << " in " << Describe(area);
        const X11Session::Geometry client = x11.GeometryOf(main);
        EXPECT_GE(client.width, area.width - 20) << Describe(client);
        EXPECT_TRUE(sheetStays()) << "the sheet moved or changed when the window was maximised";
    }
    Focus(main);
    EXPECT_TRUE(EscapeEnds());
}

TEST_F(UserDesktopTest, ArrowKeysReachTheHallwayAfterEveryWayOfClosingAMenu) {
    Start();
    const X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    // View Options, 3D View Hallway: its first event zone greets the viewer with a box.
    ASSERT_TRUE(test::ChooseFromMenu(x11, *program, main, "alt+v", "h"));
    const X11Session::WindowId welcome = WaitForWindow("Welcome");
    ASSERT_NE(welcome, 0u) << "the hallway's welcome box did not appear";
    Focus(welcome);
    ASSERT_EQ(std::system("xdotool key Return"), 0);
    for (auto end = std::chrono::steady_clock::now() + 10s;
         x11.FindMappedWindow("Welcome", program->Pid()) && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(50ms);
    }
    Focus(main);

    const X11Session::Geometry client = x11.GeometryOf(main);
    const auto at = [&](int x, int y) {
        return "mousemove " + std::to_string(client.x + x) + " " + std::to_string(client.y + y) + " click 1";
    };
    struct Way {
        const char* name;
        std::vector<std::string> steps;
    } const ways[] = {
        {"Escape after a menu opened with the mouse", {at(12, 8), "key Escape"}},
        {"Escape after a menu opened with Alt+L", {"key alt+l", "key Escape"}},
        {"a click outside the menu", {"key alt+l", at(client.width / 2, client.height / 2)}},
        {"an item chosen (Background, Green)", {"key alt+b", "key g"}},
    };
    constexpr unsigned kLeftKeyCode = 113;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(test::ThroughMenus(x11, *program, main, way.steps));
        const std::vector<std::uint32_t> before = test::SettledPixels(x11, main);
        ASSERT_FALSE(before.empty()) << "the window did not settle";
        x11.PressKeyCode(kLeftKeyCode, 200ms);
        bool turned = false;
        for (auto end = std::chrono::steady_clock::now() + 5s; !turned && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(50ms);
            turned = x11.Pixels(main) != before;
        }
        EXPECT_TRUE(turned) << "the hallway did not turn";
    }
    EXPECT_TRUE(EscapeEnds());
}

// The window's pixels as a picture, written where QUILLANE_SCREENSHOT_DIR names (the README's
// pictures of the desktop are taken so), else into the test's folder.
void SaveWindowPicture(X11Session& x11, X11Session::WindowId window, const fs::path& folder, const std::string& name) {
    const X11Session::Geometry size = x11.GeometryOf(window);
    const std::vector<std::uint32_t> pixels = x11.Pixels(window);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size.width) * size.height);
    TGLBMP picture = *BlankPicture(size.width, size.height, PixelLayout::Rgb);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const std::uint32_t colour = pixels[static_cast<std::size_t>(y) * size.width + x];
            std::uint8_t* at = picture.At(x, size.height - 1 - y);
            at[0] = static_cast<std::uint8_t>(colour >> 16);
            at[1] = static_cast<std::uint8_t>(colour >> 8);
            at[2] = static_cast<std::uint8_t>(colour);
        }
    }
    const char* screenshots = std::getenv("QUILLANE_SCREENSHOT_DIR");
    EXPECT_TRUE(SavePicture(picture, (screenshots ? fs::path(screenshots) : folder) / name));
}

// The engine view as the window shows it: the status line at the window's foot (the rows that
// begin in the menu bar's colour, where the drawing area begins in its black margin) and the view
// drawn in the drawing area between the menu bar and the status line.
struct EngineWindow {
    std::vector<std::uint32_t> drawing;     // the drawing area's pixels
    std::vector<std::uint32_t> statusLine;  // the status line's; empty while it is hidden
    int statusTextRight = -1;               // the rightmost column of its text; -1 without text
    // Whether the view (everything in the drawing area that is not its black) lies in the middle
    // of the drawing area, as a frame drawn at the area's size lays it: a frame of before the
    // status line appeared, or of another size, does not.
    bool centred = false;
};

EngineWindow EngineWindowOf(X11Session& x11, X11Session::WindowId window) {
    EngineWindow shown;
    const X11Session::Geometry size = x11.GeometryOf(window);
    const std::vector<std::uint32_t> pixels = x11.Pixels(window);
    if (size.width <= 0 || pixels.size() != static_cast<std::size_t>(size.width) * size.height) return shown;
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * size.width + x]; };
    const std::uint32_t menuColour = at(0, 0);
    int statusTop = size.height;
    while (statusTop > 0 && at(0, statusTop - 1) == menuColour) --statusTop;
    int drawingTop = 0;
    while (drawingTop < statusTop && at(0, drawingTop) != 0) ++drawingTop;
    int left = size.width, right = -1, top = statusTop, bottom = -1;
    for (int y = drawingTop; y < statusTop; ++y) {
        for (int x = 0; x < size.width; ++x) {
            shown.drawing.push_back(at(x, y));
            if (at(x, y) == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    for (int y = statusTop; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            shown.statusLine.push_back(at(x, y));
            if (at(x, y) != menuColour) shown.statusTextRight = std::max(shown.statusTextRight, x);
        }
    }
    shown.centred = right >= 0 && std::abs(left - (size.width - 1 - right)) <= 1 &&
                    std::abs((top - drawingTop) - (statusTop - 1 - bottom)) <= 1;
    return shown;
}

// View Options, Engine View walks the bundled map with the arrow keys; Engine View Split adds the
// 3D drawing beside it. Each change shows in the window, the view and the status line naming the
// place alike, before the window's picture is taken.
TEST_F(UserDesktopTest, TheEngineViewWalksByArrowKeysAndSplitsWithThe3DDrawing) {
    Start();
    const X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    EngineWindow shown;
    const auto showsWhere = [&](const auto& wanted) {
        return test::WaitUntil(
            [&] {
                shown = EngineWindowOf(x11, main);
                return shown.centred && shown.statusTextRight >= 0 && wanted(shown);
            },
            20s);
    };
    ASSERT_TRUE(test::ChooseFromMenu(x11, *program, main, "alt+v", "e"));
    ASSERT_TRUE(showsWhere([](const EngineWindow&) { return true; }))
        << "the engine view did not show, with its place in the status line";
    Focus(main);
    constexpr unsigned kUpKeyCode = 111;
    const EngineWindow start = shown;
    x11.PressKeyCode(kUpKeyCode, 100ms);
    EXPECT_TRUE(showsWhere([&](const EngineWindow& now) {
        return now.drawing != start.drawing && now.statusLine != start.statusLine;
    })) << "the step did not show, in the view and the status line";
    SaveWindowPicture(x11, main, folder, "desktop-engine-view.png");

    const EngineWindow stepped = shown;
    ASSERT_TRUE(test::ChooseFromMenu(x11, *program, main, "alt+v", "s"));
    // The split mode's status line adds the share of pixels that differ from the 3D drawing.
    EXPECT_TRUE(showsWhere([&](const EngineWindow& now) {
        return now.drawing != stepped.drawing && now.statusTextRight > stepped.statusTextRight;
    })) << "the split mode did not show, with the share of differing pixels";
    SaveWindowPicture(x11, main, folder, "desktop-engine-split.png");
    Focus(main);
    EXPECT_TRUE(EscapeEnds());
}

TEST_F(UserDesktopTest, AnEscapeTapWithNoDelayEndsTheProgram) {
    Start();
    const X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    Focus(main);
    EXPECT_TRUE(EscapeEnds(0ms));
}

TEST(NoDisplay, SaysWhatIsMissingInOneLineAndEndsWithStatusOne) {
    // A Wayland display is named but nothing answers there (a compositor that has gone), and
    // there is no X server to fall back on: Qt would abort.
    const fs::path runtime = test::MakeTempDir();
    const std::string tail = "; 'quillane render' makes the sheets without one\nstatus 1\n";
    struct Case {
        std::string environment;
        std::string output;
    };
    const Case cases[] = {
        {"-u WAYLAND_DISPLAY", "quillane: no display found" + tail},
        {"WAYLAND_DISPLAY=gone XDG_RUNTIME_DIR=" + runtime.string(),
         "quillane: the Wayland display " + (runtime / "gone").string() + " does not answer and no X server was found" +
             tail},
        {"QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=" + (runtime / "gone").string(),
         "quillane: the Wayland display " + (runtime / "gone").string() + " does not answer" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        const std::string command = "env -u DISPLAY -u QT_QPA_PLATFORM " + c.environment + " '" +
                                    test::ExecutablePath().string() + "' 2>&1; echo \"status $?\"";
        EXPECT_EQ(CommandOutput(command), c.output);
    }
}

}  // namespace
}  // namespace quillane
