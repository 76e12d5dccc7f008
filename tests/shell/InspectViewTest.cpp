// The inspect view drawn on a real context into a frame of the window's size.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "fixtures/InkRows.h"
#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "fixtures/ViewFrame.h"
#include "gl/StateGuards.h"
#include "imageio/BoxReduce.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "inspect/InspectKeys.h"
#include "profile/BuiltinProfiles.h"
#include "profile/PieceGuides.h"
#include "profile/ProfileBake.h"
#include "shell/AppState.h"
#include "shell/CommandDispatch.h"
#include "shell/Commands.h"
#include "shell/InspectSheets.h"
#include "shell/OpenSourceImage.h"
#include "shell/ProfileCommands.h"
#include "shell/SaveSheets.h"
#include "shell/SettingsCommands.h"
#include "shell/Views.h"
#include "wallsheet/FrameCapture.h"
#include "wallsheet/SheetPixel.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using test::NoisePicture;

// Tall enough for the 1024 sheet at 1x with its label and the readout line.
constexpr Size kClient{1024, 800};

class InspectViewDrawing : public test::ViewFrameTest {
protected:
    InspectViewDrawing() : ViewFrameTest(kClient) {}
    void SetUp() override {
        ViewFrameTest::SetUp();
        fs::create_directory(Dir() / "Data");
        picture_ = Dir() / "wall.png";
        ASSERT_TRUE(SavePicture(NoisePicture(48, 40, 1), picture_));
        ASSERT_TRUE(OpenSourceImageFile(state_, platform_, picture_.string()));
        ShowInspectView(state_, platform_);
    }
    // Whether `sheet` (a saved file) is in `frame` at the place the view gives its resolution: its
    // pixels where they are opaque, a grey of the checkerboard where they are clear (the greys
    // seen are gathered in clearGreys_).
    bool ShownAt1x(const TGLBMP& frame, int resolution, const fs::path& sheetFile) {
        Result<TGLBMP> loaded = LoadPicture(sheetFile);
        return loaded && ShownAt1x(frame, PlaceSheets(SheetsToInspect(state_))[resolution - 1], *loaded);
    }
    bool ShownAt1x(const TGLBMP& frame, const InspectSheetPlace& place, const TGLBMP& sheet) {
        const PixelRect rect = OnScreen(state_.inspect.model.sheetsOrigin, InspectFrameFor(kClient), {}, place.rect);
        if (rect.width != static_cast<int>(sheet.Width) || rect.height != static_cast<int>(sheet.Height)) return false;
        for (int row = 0; row < rect.height; ++row) {  // both bottom row first
            for (int x = 0; x < rect.width; ++x) {
                const std::uint8_t* shown =
                    frame.At(static_cast<std::uint32_t>(rect.x + x),
                             static_cast<std::uint32_t>(kClient.height - rect.y - rect.height + row));
                const std::uint8_t* saved = sheet.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(row));
                if (sheet.Layout == PixelLayout::Rgba && saved[3] == 0) {
                    if (shown[0] != shown[1] || shown[1] != shown[2]) return false;
                    clearGreys_.insert(shown[0]);
                } else if (!std::equal(saved, saved + 3, shown)) {
                    return false;
                }
            }
        }
        return true;
    }

    // Profile, a built-in profile, its sheets then shown at 1x about the centre.
    void ChooseProfileAt1x(int builtin) {
        DispatchCommand(state_, platform_, CommandIdOf(Action::SelectProfile, builtin));
        ShowAt1x();
    }
    void ShowAt1x() {
        InspectModel& model = state_.inspect.model;
        const InspectPicture wall = PictureOf(state_.wallPicture.get());
        const PixelRect area = InspectFrameFor(kClient).area;
        SettleModel(model, SheetsToInspect(state_), wall, kClient);
        StepZoom(model, SheetsToInspect(state_), wall, kClient, kInspectOneX - model.zoomIndex, area.width / 2,
                 area.height / 2);
    }

    fs::path Dir() const { return state_.ProgramDir; }
    fs::path QuickSaved(int resolution) const {
        return Dir() / "Data" / std::to_string(WallResolutionOf(resolution).width) / "walls1.bmp";
    }

    fs::path picture_;
    std::set<int> clearGreys_;
};

// Where `frame` (rows from the top) shows something other than `ground` inside `region`, cropped
// to that ink: a row of '#' and '.' per screen row.
std::vector<std::string> InkIn(const TGLBMP& frame, const PixelRect& region, std::array<std::uint8_t, 3> ground) {
    std::vector<std::string> rows;
    for (int y = region.y; y < region.Bottom(); ++y) {
        std::string row;
        for (int x = region.x; x < region.Right(); ++x) {
            const std::uint8_t* shown =
                frame.At(static_cast<std::uint32_t>(x), frame.Height - 1 - static_cast<std::uint32_t>(y));
            row += std::equal(ground.begin(), ground.end(), shown) ? '.' : '#';
        }
        rows.push_back(row);
    }
    return test::CroppedToInk(rows);
}

// The view's words are set by the desktop (here the scripted platform's stand-in font) and drawn
// whole: each sheet's label under its sheet above the readout line, the readout naming the pixel
// under the pointer; Y puts that very line on the clipboard.
TEST_F(InspectViewDrawing, ItsWordsAreTheDesktopsDrawnWholeAndYCopiesTheReadout) {
    const InspectFrame frame = InspectFrameFor(kClient);
    const InspectSheetPlace place640 = PlaceSheets(SheetsToInspect(state_))[Res640 - 1];
    const PixelRect sheet640 = OnScreen(state_.inspect.model.sheetsOrigin, frame, {}, place640.rect);
    PointerMoved(state_.inspect.model, SheetsToInspect(state_), PictureOf(state_.wallPicture.get()), kClient,
                 sheet640.x + 3, sheet640.y + 4);
    const TGLBMP shown = Frame();
    constexpr std::array<std::uint8_t, 3> kGround{42, 42, 46};
    for (const InspectSheetPlace& place : PlaceSheets(SheetsToInspect(state_))) {
        SCOPED_TRACE(place.wallResolution);
        const std::string label = SheetLabelText(place);
        EXPECT_NE(std::find(platform_.textLines.begin(), platform_.textLines.end(), label), platform_.textLines.end());
        const PixelRect onScreen = OnScreen(state_.inspect.model.sheetsOrigin, frame, {}, place.rect);
        const PixelRect under{onScreen.x, onScreen.Bottom() + 1, onScreen.width,
                              frame.area.Bottom() - onScreen.Bottom() - 1};
        EXPECT_EQ(InkIn(shown, under, kGround),
                  test::CroppedToInk(test::InkRows(platform_.SetTextLine(label, kInspectLabelHeight))));
    }
    const auto found = std::find_if(platform_.textLines.rbegin(), platform_.textLines.rend(),
                                    [](const std::string& line) { return line.starts_with("640  X"); });
    ASSERT_NE(found, platform_.textLines.rend());
    // A copy: asking the platform for lines below adds to the lines it keeps.
    const std::string readout = *found;
    EXPECT_TRUE(readout.starts_with("640  X 3 Y 4  ")) << readout;
    const PixelRect readoutLeft{frame.readout.x, frame.readout.y, frame.readout.width - 100, frame.readout.height};
    EXPECT_EQ(InkIn(shown, readoutLeft, {20, 20, 22}),
              test::CroppedToInk(test::InkRows(platform_.SetTextLine(readout, frame.readout.height))));

    EXPECT_TRUE(platform_.copied.empty());
    KeyState keys{};
    keys[static_cast<std::size_t>(vk::Letter('Y'))] = true;
    KeyLatches latches;
    ReadInspectKeys(state_.inspect.model, latches, keys, SheetsToInspect(state_), PictureOf(state_.wallPicture.get()),
                    kClient);
    Frame();
    EXPECT_EQ(platform_.copied, std::vector<std::string>{readout});
}

TEST_F(InspectViewDrawing, AtOneXTheWindowShowsEverySheetByteForByteAsItIsSaved) {
    ASSERT_EQ(state_.inspect.model.Zoom(), InspectZoom{});
    const TGLBMP frame = Frame();
    QuickSaveForAll(state_, platform_);
    for (int resolution : kWallResolutionValues) {
        SCOPED_TRACE(resolution);
        EXPECT_TRUE(ShownAt1x(frame, resolution, QuickSaved(resolution)));
    }
    EXPECT_TRUE(clearGreys_.empty());
}

// With a palette the view shows the sheets in its colours, as the saves write them; another
// palette, or none, draws them again once, and the same colours from another file not at all.
TEST_F(InspectViewDrawing, WithAPaletteTheSheetsShownAreTheIndexedSheetsSaved) {
    const fs::path palettes = test::SourceDir() / "tests/fixtures/palettes";
    platform_.openAnswers = {(palettes / "sixteen.hex").string(), (palettes / "sixteen.gpl").string(),
                             (palettes / "sixteen-clear-3.png").string()};
    DispatchCommand(state_, platform_, CommandIdOf(Action::UsePalette));
    ASSERT_TRUE(state_.palette);
    const TGLBMP frame = Frame();
    QuickSaveForAll(state_, platform_);
    ASSERT_TRUE(platform_.boxes.empty());
    for (int resolution : kWallResolutionValues) {
        SCOPED_TRACE(resolution);
        EXPECT_EQ(test::FileBytes(QuickSaved(resolution)).at(28), 8);  // an indexed file
        EXPECT_TRUE(ShownAt1x(frame, resolution, QuickSaved(resolution)));
    }
    DispatchCommand(state_, platform_, CommandIdOf(Action::UsePalette));
    EXPECT_FALSE(InspectFrameWanted(state_));
    Frame();
    EXPECT_EQ(state_.inspect.sheetDrawings, 1);

    DispatchCommand(state_, platform_, CommandIdOf(Action::UsePalette));  // entry 3 is now clear
    EXPECT_TRUE(InspectFrameWanted(state_));
    EXPECT_NE(Frame().Pixels, frame.Pixels);
    Frame();
    EXPECT_EQ(state_.inspect.sheetDrawings, 2);

    DispatchCommand(state_, platform_, CommandIdOf(Action::NoPalette));
    EXPECT_TRUE(InspectFrameWanted(state_));
    const TGLBMP fullColour = Frame();
    Frame();
    EXPECT_EQ(state_.inspect.sheetDrawings, 3);
    EXPECT_NE(fullColour.Pixels, frame.Pixels);
}

// On a transparent background the clear pixels show the checkerboard, the others the saved
// sheet's colours, and the window stays opaque.
TEST_F(InspectViewDrawing, OnATransparentBackgroundClearPixelsShowAsACheckerboard) {
    DispatchCommand(state_, platform_, CommandIdOf(Action::SelectTransparentBackground, kTransparentBackgroundChoice));
    const TGLBMP frame = Frame();
    const Result<TGLBMP> withAlpha = CaptureViewport(PixelLayout::Rgba);
    ASSERT_TRUE(withAlpha);
    for (std::size_t alpha = 3; alpha < withAlpha->Pixels.size(); alpha += 4) {
        ASSERT_EQ(withAlpha->Pixels[alpha], 255) << alpha / 4;
    }
    QuickSaveForAll(state_, platform_);
    ASSERT_TRUE(platform_.boxes.empty());
    for (int resolution : kWallResolutionValues) {
        SCOPED_TRACE(resolution);
        EXPECT_TRUE(ShownAt1x(frame, resolution, QuickSaved(resolution)));
    }
    EXPECT_EQ(clearGreys_, (std::set<int>{153, 204}));
}

// Guides, grid and zoom on screen, other settings than the defaults: every save command still
// writes what `quillane render` writes with the same settings.
TEST_F(InspectViewDrawing, WithGuidesShownEverySaveIsTheSheetTheCommandLineRenders) {
    SelectFilter(state_.render, platform_, 2);
    SelectBackgroundColour(state_.render, platform_, Colour::Blue);
    SelectLightColour(state_.render, platform_, Colour::Mustard);
    state_.inspect.model.guides = true;
    StepZoom(state_.inspect.model, SheetsToInspect(state_), {48, 40}, kClient, 5, 300, 300);  // 8x: the grid too
    Frame();
    SelectWallResolution(state_, platform_, Res800);
    Frame();

    platform_.saveAnswers = {(Dir() / "one.bmp").string(), (Dir() / "all640.bmp").string(),
                             (Dir() / "all800.bmp").string(), (Dir() / "all1024.bmp").string()};
    SaveWallSheet(state_, platform_);
    Frame();
    SaveAllResolutions(state_, platform_);
    Frame();
    QuickSaveForAll(state_, platform_);
    ASSERT_TRUE(platform_.boxes.empty());

    const fs::path rendered = Dir() / "rendered";
    const std::string command = test::ExecutablePath().string() + " render -q -f bmp --filter 2 --background blue" +
                                " --light mustard -c " + (test::SourceDir() / "data" / "config.txt").string() + " -o " +
                                rendered.string() + " " + picture_.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto render = [&](int resolution) {
        return test::FileBytes(rendered / ("wall_" + std::to_string(WallResolutionOf(resolution).width) + ".bmp"));
    };
    EXPECT_EQ(test::FileBytes(Dir() / "one.bmp"), render(Res800));
    for (int resolution : kWallResolutionValues) {
        SCOPED_TRACE(resolution);
        const std::string width = std::to_string(WallResolutionOf(resolution).width);
        EXPECT_EQ(test::FileBytes(Dir() / ("all" + width + ".bmp")), render(resolution));
        EXPECT_EQ(test::FileBytes(QuickSaved(resolution)), render(resolution));
    }
}

TEST_F(InspectViewDrawing, TheSheetsAreDrawnOncePerChangeNotOncePerFrame) {
    Frame();
    EXPECT_EQ(state_.inspect.sheetDrawings, 1);
    InspectPointerMoved(state_, kClient, 400, 500);
    InspectWheel(state_, kClient, 400, 500, 240);
    state_.inspect.model.guides = true;
    Frame();
    state_.inspect.model.tiles = true;
    Frame();
    SelectWallResolution(state_, platform_, Res1024);
    Frame();
    EXPECT_EQ(state_.inspect.sheetDrawings, 1);
    EXPECT_FALSE(InspectFrameWanted(state_));

    NextFilter(state_.render, platform_);
    EXPECT_TRUE(InspectFrameWanted(state_));
    Frame();
    Frame();
    EXPECT_EQ(state_.inspect.sheetDrawings, 2);
    ASSERT_TRUE(OpenSourceImageFile(state_, platform_, picture_.string()));
    Frame();
    EXPECT_EQ(state_.inspect.sheetDrawings, 3);
}

// As in the wall view: a save of the open picture that does not load keeps the last good sheets
// on show and is reported once; the next good save is shown.
TEST_F(InspectViewDrawing, APictureThatFailsKeepsTheLastGoodSheetsAndSaysWhyOnce) {
    const TGLBMP before = Frame();
    std::ofstream(picture_, std::ios::binary | std::ios::trunc) << "half a picture";
    for (int pass = 0; pass < 100 && platform_.boxes.empty(); ++pass) {
        ReloadChangedPicture(state_, platform_);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(platform_.boxes[0].text, "Image Did Not Load\nwall.png: not a BMP, JPEG, PNG, GIF, WebP or TGA picture");
    for (int pass = 0; pass < 20; ++pass) {
        ReloadChangedPicture(state_, platform_);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(Frame().Pixels, before.Pixels);
    EXPECT_EQ(state_.inspect.sheetDrawings, 1);

    ASSERT_TRUE(SavePicture(NoisePicture(48, 40, 2), picture_));
    for (int pass = 0; pass < 100 && state_.inspect.sheetDrawings == 1; ++pass) {
        ReloadChangedPicture(state_, platform_);
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(Frame().Pixels, before.Pixels);
    EXPECT_EQ(platform_.boxes.size(), 1u);
}

// When a sheet cannot be drawn, the sheets drawn last stay on show only if they were drawn for the
// same places: not another profile's of as many sheets, in these places and under these names.
// Each failure is said with its sheet's name.
TEST_F(InspectViewDrawing, ASheetThatCannotBeDrawnKeepsOnlyTheSameProfilesLastSheets) {
    const InspectedSheets sheets{state_.config};
    InspectState inspect;
    SettleModel(inspect.model, sheets, {64, 64}, kClient);
    const auto source = [&](unsigned generation, test::Rgb colour, std::optional<std::size_t> failing) {
        return InspectSource{sheets, state_.config, state_.render, {}, nullptr, 0, generation, true,
                             [&, colour, failing](int place) -> Result<TGLBMP> {
                                 const InspectedSheet& sheet = sheets.sheets[static_cast<std::size_t>(place - 1)];
                                 if (failing == static_cast<std::size_t>(place - 1))
                                     return Fail("no room for its pieces");
                                 return test::PictureOf(sheet.width, sheet.height, [&](int, int) { return colour; });
                             }};
    };
    // How many pixels of the frame last drawn are of `colour`.
    const auto shows = [&](test::Rgb colour) {
        Result<TGLBMP> frame = CaptureViewport();
        EXPECT_TRUE(frame);
        int count = 0;
        for (std::size_t i = 0; frame && i + 2 < frame->Pixels.size(); i += 3)
            count += frame->Pixels[i] == colour[0] && frame->Pixels[i + 1] == colour[1] && frame->Pixels[i + 2] == colour[2];
        return count;
    };
    constexpr test::Rgb kRed{200, 0, 0}, kGreen{0, 200, 0};
    DrawInspectFrame(inspect, source(1, kRed, std::nullopt), platform_);
    ASSERT_GT(shows(kRed), 0);
    // Another profile (another generation) of as many sheets, its second not drawn.
    DrawInspectFrame(inspect, source(2, kGreen, 1), platform_);
    ASSERT_FALSE(platform_.boxes.empty());
    EXPECT_EQ(platform_.boxes.back().text, "Some sheets could not be drawn for the inspect view.\n800: no room for its pieces");
    EXPECT_EQ(shows(kRed), 0) << "a sheet of the profile before is shown in this one's place";
    EXPECT_GT(shows(kGreen), 0);
    // The same profile again, a sheet failing: the last ones drawn stay.
    state_.render.FilterIndex = (state_.render.FilterIndex + 1) % 4;
    DrawInspectFrame(inspect, source(2, kRed, 0), platform_);
    EXPECT_EQ(platform_.boxes.back().text,
              "The sheets could not be drawn for the inspect view; it shows the last ones drawn.\n640: no room for its pieces");
    EXPECT_GT(shows(kGreen), 0);
    ReleaseInspectDrawing(inspect);
}

// A picture too large for its middle tile at the sheets' zoom: the tile preview shows the 3 x 3
// tiles reduced as one picture, whole, with marks beside each seam; a smaller picture opened
// next shows its tiles at once, not an empty view.
TEST_F(InspectViewDrawing, TheTilePreviewOfALargePictureShowsItsReducedTilesAndSeamsAndTheNextPictureAtOnce) {
    const fs::path large = Dir() / "large.png";
    const TGLBMP picture = NoisePicture(1024, 768, 4);
    ASSERT_TRUE(SavePicture(picture, large));
    ASSERT_TRUE(OpenSourceImageFile(state_, platform_, large.string()));
    InspectModel& model = state_.inspect.model;
    model.tiles = true;
    SettleModel(model, SheetsToInspect(state_), {1024, 768}, kClient);
    const InspectZoom zoom = model.Zoom();
    ASSERT_TRUE(zoom.Reduced());
    const InspectFrame view = InspectFrameFor(kClient);
    const PixelRect tiles = OnScreen(model.tilesOrigin, view, zoom, TilesWorld(1024, 768));
    ASSERT_TRUE(view.area.Contains(tiles));
    const Result<TGLBMP> reduced = BoxReduced(picture, zoom.shrink, kInspectTiles, kInspectTiles);
    ASSERT_TRUE(reduced);
    ASSERT_EQ(static_cast<int>(reduced->Width), tiles.width);
    const TGLBMP frame = Frame();
    // Rows from the top in both.
    auto shown = [&](int x, int y) {
        return frame.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(kClient.height - 1 - y));
    };
    int differing = 0;
    for (int y = 0; y < tiles.height; ++y) {
        for (int x = 0; x < tiles.width; ++x) {
            const std::uint8_t* want = reduced->At(static_cast<std::uint32_t>(x), reduced->Height - 1 - y);
            differing += std::equal(want, want + 3, shown(tiles.x + x, tiles.y + y)) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    // Above and below each left-right seam, left and right of each top-bottom one, a mark in a
    // colour of its own (neither the ground nor a tile).
    const std::uint8_t* ground = shown(view.area.x, view.area.y);
    for (int tile = 1; tile < kInspectTiles; ++tile) {
        const int seamX = tiles.x + zoom.ToScreen(tile * 1024), seamY = tiles.y + zoom.ToScreen(tile * 768);
        for (const auto& [x, y] : {std::array<int, 2>{seamX, tiles.y - 4},
                                   {seamX - 1, tiles.Bottom() + 4},
                                   {tiles.x - 4, seamY},
                                   {tiles.Right() + 4, seamY - 1}}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_FALSE(std::equal(ground, ground + 3, shown(x, y)));
        }
    }

    ASSERT_TRUE(OpenSourceImageFile(state_, platform_, picture_.string()));
    const TGLBMP next = Frame();
    const PixelRect small = OnScreen(model.tilesOrigin, view, model.Zoom(), TilesWorld(48, 40));
    EXPECT_TRUE(view.area.Contains(small));
    int bare = 0;
    for (int y = small.y; y < small.Bottom(); ++y) {
        for (int x = small.x; x < small.Right(); ++x) {
            const std::uint8_t* pixel =
                next.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(kClient.height - 1 - y));
            bare += std::equal(ground, ground + 3, pixel) ? 1 : 0;
        }
    }
    EXPECT_EQ(bare, 0);
}

// classic-4x5 chosen: its three resolutions' sheets side by side, at 1x each the sheet its bake
// makes, byte for byte, mirrored pieces' edges and gutters included; drawn once for the change
// and not again at rest; the guides outline its pieces. Format 3 chosen again shows format 3's
// sheets, fitted afresh.
TEST_F(InspectViewDrawing, ACameraProfilesSheetsAreEveryResolutionAsItsBakeMakesIt) {
    Frame();
    ChooseProfileAt1x(2);  // classic-4x5
    EXPECT_TRUE(InspectFrameWanted(state_));
    InspectModel& model = state_.inspect.model;
    const InspectPicture wall = PictureOf(state_.wallPicture.get());
    const InspectFrame view = InspectFrameFor(kClient);
    const TGLBMP frame = Frame();
    EXPECT_EQ(state_.inspect.sheetDrawings, 2);

    const Profile& profile = state_.profile.profile;
    const std::vector<InspectSheetPlace> places = PlaceSheets(SheetsToInspect(state_));
    ASSERT_EQ(places.size(), profile.resolutions.size());
    ASSERT_EQ(places.size(), 3u);
    std::vector<SheetGuides> guides;
    {
        // The bake sets its sheet's viewport and projection; the window keeps the view's.
        const ScopedViewportAndProjection keep;
        PieceTextures textures;
        textures.Set(PiecePicture::Wall, *state_.wallPicture);
        for (std::size_t r = 0; r < places.size(); ++r) {
            SCOPED_TRACE(profile.resolutions[r].name);
            EXPECT_EQ(places[r].name, profile.resolutions[r].name);
            EXPECT_TRUE(view.area.Contains(OnScreen(model.sheetsOrigin, view, {}, places[r].rect)));
            const Result<BakedSheet> baked = BakeProfileSheet(profile, r, state_.config, textures, state_.render);
            EXPECT_TRUE(baked && ShownAt1x(frame, places[r], baked->picture));
            if (baked) guides.push_back(PieceSheetGuides(baked->pieces, baked->picture));
        }
        textures.Release();
    }
    Frame();
    EXPECT_EQ(state_.inspect.sheetDrawings, 2);
    EXPECT_FALSE(InspectFrameWanted(state_));
    // G: every baked piece outlined at its sheet rectangle in the guides' ink (at a corner clear
    // of the labels).
    model.guides = true;
    const TGLBMP guided = Frame();
    ASSERT_EQ(guides.size(), places.size());
    for (std::size_t r = 0; r < places.size(); ++r) {
        const PixelRect sheet = OnScreen(model.sheetsOrigin, view, {}, places[r].rect);
        const GuideColour ink = guides[r].ink;
        ASSERT_GT(guides[r].outlines.size(), 8u);
        for (const PixelRect& outline : guides[r].outlines) {
            for (const auto& [x, y] : {std::array<int, 2>{outline.x, outline.y},
                                       {outline.Right() - 1, outline.y},
                                       {outline.x, outline.Bottom() - 1},
                                       {outline.Right() - 1, outline.Bottom() - 1}}) {
                const auto& labels = guides[r].labels;
                if (std::any_of(labels.begin(), labels.end(), [&](const GuideLabel& l) { return l.box.Holds(x, y); }))
                    continue;
                const std::uint8_t* shown = guided.At(static_cast<std::uint32_t>(sheet.x + x),
                                                      static_cast<std::uint32_t>(kClient.height - 1 - sheet.y - y));
                EXPECT_EQ((GuideColour{shown[0], shown[1], shown[2]}), ink) << x << "," << y;
                break;
            }
        }
    }
    model.guides = false;

    StepZoom(model, SheetsToInspect(state_), wall, kClient, 2, 0, 0);
    DispatchCommand(state_, platform_, CommandIdOf(Action::SelectProfile, 0));
    const TGLBMP format3 = Frame();
    EXPECT_EQ(model.Zoom(), InspectZoom{});
    QuickSaveForAll(state_, platform_);
    for (int resolution : kWallResolutionValues) {
        SCOPED_TRACE(resolution);
        EXPECT_TRUE(ShownAt1x(format3, resolution, QuickSaved(resolution)));
    }
}

// The readout over classic-4x5's first sheet names the piece under the pointer with its kind,
// cell, sheet and screen rectangles; where the engine also draws a mirrored twin from those
// pixels, both; and the picture pixel shown there, of the wall's or the floor's picture, whose
// very colour the sheet has (unlit, pictures of power-of-two sides, which their textures hold as
// they are, magnified with the nearest texel). A gutter pixel is outside every piece.
TEST_F(InspectViewDrawing, ACameraProfilesReadoutNamesThePieceAndThePicturePixelItShows) {
    const TGLBMP wallPicture = NoisePicture(16, 16, 3);
    const TGLBMP floorPicture = NoisePicture(16, 8, 4);
    ASSERT_TRUE(SavePicture(wallPicture, Dir() / "small.png"));
    ASSERT_TRUE(SavePicture(floorPicture, Dir() / "floor.png"));
    ASSERT_TRUE(OpenSourceImageFile(state_, platform_, (Dir() / "small.png").string()));
    platform_.openAnswers = {(Dir() / "floor.png").string()};
    DispatchCommand(state_, platform_, CommandIdOf(Action::OpenPiecePicture, static_cast<int>(PiecePicture::Floor)));
    DispatchCommand(state_, platform_, CommandIdOf(Action::ToggleLighting));
    ASSERT_FALSE(state_.render.LightingOn);
    ChooseProfileAt1x(2);  // classic-4x5
    InspectModel& model = state_.inspect.model;
    const InspectPicture wall = PictureOf(state_.wallPicture.get());
    const InspectFrame view = InspectFrameFor(kClient);
    const PixelRect sheet = OnScreen(model.sheetsOrigin, view, {}, PlaceSheets(SheetsToInspect(state_))[0].rect);

    struct Row {
        int x, y;
        std::string pieces;
        const TGLBMP* picture;  // the picture the pixel shows, by its name in the readout
        std::string pictureName;
        PicturePixel shown;
    };
    const Row rows[] = {
        {41, 158, "front_2_c0 FRONT CELL 2,0 SHEET 1,123,77,199 SCREEN 50,22,126,98", &wallPicture, "WALL", {8, 7}},
        {187, 56,
         "side_1_l1 SIDE CELL 1,-1 SHEET 179,1,229,121 SCREEN 0,0,50,120  "
         "side_1_r1 SIDE CELL 1,1 MIRRORED SHEET 179,1,229,121 SCREEN 126,0,176,120",
         &wallPicture, "WALL", {3, 7}},
        {163, 212, "floor_1_c0 FLOOR CELL 1,0 SHEET 101,201,221,223 SCREEN 28,98,148,120", &floorPicture, "FLOOR",
         {8, 2}},
        {0, 0, "OUTSIDE EVERY PIECE", nullptr, "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pieces);
        PointerMoved(model, SheetsToInspect(state_), wall, kClient, sheet.x + row.x, sheet.y + row.y);
        Frame();
        const auto found = std::find_if(platform_.textLines.rbegin(), platform_.textLines.rend(),
                                        [](const std::string& line) { return line.starts_with("176x120  X"); });
        ASSERT_NE(found, platform_.textLines.rend());
        const std::string readout = *found;
        std::string expected = "176x120  X " + std::to_string(row.x) + " Y " + std::to_string(row.y) + "  " + row.pieces;
        if (row.picture) {
            const std::uint8_t* colour = row.picture->At(static_cast<std::uint32_t>(row.shown.u),
                                                         row.picture->Height - 1 - static_cast<std::uint32_t>(row.shown.v));
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%02X%02X%02X", colour[0], colour[1], colour[2]);
            expected += "  " + row.pictureName + " PICTURE " + std::to_string(row.shown.u) + "," +
                        std::to_string(row.shown.v) + "  " + hex;
            EXPECT_EQ(readout, expected);
        } else {
            EXPECT_TRUE(readout.starts_with(expected + "  BACKGROUND  #")) << readout;
        }
    }
}

// A profile file saved again by another program with a resolution added: the view shows the new
// version's three sheets, each at 1x its bake's, none left from the last version.
TEST_F(InspectViewDrawing, AProfileFileSavedAgainShowsTheNewVersionsSheets) {
    const fs::path file = Dir() / "engine.toml";
    const std::string corridor(BuiltinProfiles()[1].text);  // 176x120 and 320x200
    std::ofstream(file) << corridor;
    platform_.openAnswers = {file.string()};
    DispatchCommand(state_, platform_, CommandIdOf(Action::OpenProfile));
    ShowAt1x();
    Frame();
    ASSERT_EQ(PlaceSheets(SheetsToInspect(state_)).size(), 2u);

    std::ofstream(file.string() + ".new") << corridor << "\n[[resolutions]]\nname = \"224x136\"\nview = [224, 136]\n";
    fs::rename(file.string() + ".new", file);
    for (int pass = 0; pass < 500 && state_.profile.profile.resolutions.size() != 3; ++pass) {
        ReloadChangedProfile(state_, platform_);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(state_.profile.profile.resolutions.size(), 3u);
    EXPECT_TRUE(InspectFrameWanted(state_));
    ShowAt1x();
    const TGLBMP frame = Frame();
    const std::vector<InspectSheetPlace> places = PlaceSheets(SheetsToInspect(state_));
    ASSERT_EQ(places.size(), 3u);
    const ScopedViewportAndProjection keep;
    PieceTextures textures;
    textures.Set(PiecePicture::Wall, *state_.wallPicture);
    for (std::size_t r = 0; r < places.size(); ++r) {
        SCOPED_TRACE(places[r].name);
        const Result<BakedSheet> baked =
            BakeProfileSheet(state_.profile.profile, r, state_.config, textures, state_.render);
        EXPECT_TRUE(baked && ShownAt1x(frame, places[r], baked->picture));
    }
    textures.Release();
}

}  // namespace
}  // namespace quillane
