/*
 * Checks the menu as a data model and then the commands its items send. The first tests build the
 * bar for a given screen width and compare captions, start marks and identifiers, with no GL
 * context. The fixture's tests copy the start marks into a scripted platform, send identifiers
 * through DispatchCommand, and read the outcome from the application state, the platform's
 * recorded marks and requests, and GL itself. Identifiers written as numbers must agree with the
 * command table, so renumbering a command means changing them here too.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "fixtures/GLFixture.h"
#include "fixtures/Pictures.h"
#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "gl/FrameBuffer.h"
#include "hallway/WorldFiles.h"
#include "scene/TextureSlots.h"
#include "shell/CommandDispatch.h"
#include "shell/Commands.h"
#include "shell/SettingsCommands.h"
#include "shell/Views.h"
#include "wallsheet/FrameCapture.h"

namespace quillane {
namespace {

// The captions of the items shown from the start.
std::vector<std::string> Captions(const MenuPopupModel& popup) {
    // Hidden items are left out, so counts and lists made from this hold what a user sees; a test
    // that needs the hidden ones walks popup.items itself.
    std::vector<std::string> captions;
    for (const MenuItemModel& item : popup.items)
        if (item.shown) captions.push_back(item.caption);
    return captions;
}

// Hidden items count here as well. The set drops order and popup, and two marked items with the
// same caption would become one entry.
std::set<std::string> MarkedCaptions(const MenuBarModel& bar) {
    std::set<std::string> marked;
    for (const MenuPopupModel& popup : bar.popups) {
        for (const MenuItemModel& item : popup.items) {
            if (item.startMark) marked.insert(item.caption);
        }
    }
    return marked;
}

// A screen width and the captions its Resolution popup must show, in menu order.
struct WidthCase {
    int screenWidth;
    std::vector<std::string> resolutionItems;
};

TEST(MenuBar, ResolutionPopupFollowsTheScreenWidthAndTheRestDoesNot) {
    // The widths sit on both sides of each step: 799 and 800, 1023 and 1024. Width 0 still offers
    // the 640 item, so the popup is never empty.
    const std::vector<WidthCase> cases = {
        {0, {"Walls For 640 Res"}},
        {640, {"Walls For 640 Res"}},
        {799, {"Walls For 640 Res"}},
        {800, {"Walls For 640 Res", "Walls For 800 Res"}},
        {1023, {"Walls For 640 Res", "Walls For 800 Res"}},
        {1024,
         {"&Quick Save For All", "Walls For 640 Res", "Walls For 800 Res", "Walls For 1024 Res",
          "&Save In All Resolutions"}},
        {1920,
         {"&Quick Save For All", "Walls For 640 Res", "Walls For 800 Res", "Walls For 1024 Res",
          "&Save In All Resolutions"}},
    };
    const std::vector<std::string> popups = {"&File", "&Background", "Bl&ending", "&Filtering",    "&Lighting",
                                             "F&og",  "&Resolution", "&Profile",  "&View Options", "&Help"};
    // One mark for each choice that has a current value: background, filter, light, fog,
    // resolution, profile and metadata. The set is the same for every width, so a 1024 screen also
    // starts on the 640 walls.
    const std::set<std::string> startMarks = {"&Black",        "&Nearest/Nearest",  "&White Light",
                                              "&Off",          "Walls For 640 Res", "&vormhallow-3",
                                              "&No Metadata Beside Sheets"};
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        MenuBarModel bar = BuildMenuBar(c.screenWidth);
        std::vector<std::string> popupCaptions;
        std::size_t itemCount = 0;
        for (const MenuPopupModel& popup : bar.popups) {
            popupCaptions.push_back(popup.caption);
            itemCount += Captions(popup).size();
        }
        EXPECT_EQ(popupCaptions, popups);
        EXPECT_EQ(Captions(bar.popups[static_cast<int>(MenuPopup::Resolution)]), c.resolutionItems);
        // 77 is the number of shown items in the other nine popups. Width 800 gives 77 + 2 = 79
        // and width 1024 gives 77 + 5 = 82; an item added to another popup changes the 77.
        EXPECT_EQ(itemCount, 77 + c.resolutionItems.size());
        // The lighting item is marked by the GL set-up when it switches lighting on.
        EXPECT_EQ(MarkedCaptions(bar), startMarks);
        // The places after format 3's, hidden for a camera profile with more resolutions, are
        // offered where the third is.
        std::vector<int> hiddenPlaces;
        for (const MenuItemModel& item : bar.popups[static_cast<int>(MenuPopup::Resolution)].items) {
            if (item.shown) continue;
            // The hidden items are identified by the command behind them, not by caption. A failed
            // lookup has to stop the test, since the pointer is read on the next line.
            const MenuCommand* command = FindCommand(item.commandId);
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->action, Action::SelectWallResolution);
            hiddenPlaces.push_back(command->argument);
        }
        // The expected places start one past kWallResolutionCount and run up to
        // kMaxProfileResolutions. Below 1024 the loop condition fails at once and the list stays
        // empty, so a narrow screen must have no hidden items at all.
        std::vector<int> places;
        for (int place = kWallResolutionCount + 1;
             c.screenWidth >= 1024 && place <= static_cast<int>(kMaxProfileResolutions); ++place)
            places.push_back(place);
        EXPECT_EQ(hiddenPlaces, places);
    }
}

TEST(MenuBar, PopupsHoldTheirItemsInMenuOrder) {
    MenuBarModel bar = BuildMenuBar(1024);
    EXPECT_EQ(Captions(bar.popups[0]),
              (std::vector<std::string>{"&Open", "&1", "&2", "&3", "&4", "&5", "&6", "&7", "&8", "&9", "1&0", "&Save",
                                        "Add &Layer…", "&Remove Layers", "Open &Map…", "Open &Floor Picture…",
                                        "Open &Ceiling Picture…", "Open &Door Picture…", "Use &Palette…",
                                        "&No Palette", "&Exit"}));
    // The ten recent pictures sit in File's Open Recent, after Open; the other items in File itself.
    for (std::size_t i = 0; i < bar.popups[0].items.size(); ++i) {
        // Position in the popup gives everything about a recent picture: i = 1 is picture 0 with
        // identifier 1079, and i = 10 is picture 9 with identifier 1088. An item put before them
        // shifts all three.
        const MenuItemModel& item = bar.popups[0].items[i];
        const bool recent = i >= 1 && i <= 10;
        EXPECT_EQ(item.submenu, recent ? "Open Recen&t" : "") << item.caption;
        EXPECT_EQ(item.recentPicture, recent ? static_cast<int>(i) - 1 : -1) << item.caption;
        if (recent) {
            EXPECT_EQ(item.commandId, 1078 + static_cast<int>(i));
        }
    }
    EXPECT_EQ(Captions(bar.popups[3]),
              (std::vector<std::string>{"&Switch Filter = F", "&Nearest/Nearest", "Nearest/Linear", "Linear/Nearest",
                                        "&Linear/Linear"}));
    EXPECT_EQ(bar.popups[1].items.front().commandId, 1042);
    // The thirteen colours, then transparency.
    ASSERT_EQ(bar.popups[1].items.size(), 14u);
    // The size check above makes index 12 valid: the colours are 0 to 12 and transparency is 13.
    EXPECT_EQ(bar.popups[1].items[12].caption, "&Yellow");
    EXPECT_EQ(bar.popups[1].items.back().caption, "&Transparent");
    EXPECT_EQ(bar.popups[1].items.back().commandId,
              CommandIdOf(Action::SelectTransparentBackground, kTransparentBackgroundChoice));
    EXPECT_EQ(bar.popups[4].items.front().caption, "&Switch On/Off = L");
    // The switch and thirteen lights, as many as kLightIds holds.
    EXPECT_EQ(bar.popups[4].items.size(), 14u);
    EXPECT_EQ(Captions(bar.popups[static_cast<int>(MenuPopup::Fog)]),
              (std::vector<std::string>{"&Off", "&Light", "&Dense"}));
    EXPECT_EQ(Captions(bar.popups[static_cast<int>(MenuPopup::ViewOptions)]),
              (std::vector<std::string>{"&Wall BMP View", "3D View &Hallway", "3D View Long &Corridor",
                                        "&Inspect Sheets", "&Layers Only", "&Pause Frames = P", "Pre&vious Frame = ,",
                                        "&Next Frame = .", "&Engine View", "Engine View &Split"}));
    EXPECT_EQ(Captions(bar.popups[static_cast<int>(MenuPopup::Profile)]),
              (std::vector<std::string>{"&vormhallow-3", "&corridor-3x3", "c&lassic-4x5", "&deep-6x7",
                                        "&Open Profile…", "&No Metadata Beside Sheets", "&Quillane JSON Beside Sheets",
                                        "&TexturePacker JSON Beside Sheets"}));
    // With at(), an empty Help popup throws and fails the test instead of reading past the end.
    EXPECT_EQ(bar.popups[static_cast<int>(MenuPopup::Help)].items.at(0).commandId, 1068);
}

// Commands run through the dispatch on a real context, with the menu's start marks in place.
class MenuCommands : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The platform knows only the marks it has been told, so without this the radio groups
        // would start with none. Width 1024 brings in all three resolution items. The loop keeps
        // the temporary bar alive because popups is a member of it; a function returning a
        // reference into the bar would not get that.
        for (const MenuPopupModel& popup : BuildMenuBar(1024).popups) {
            for (const MenuItemModel& item : popup.items) platform.SetMenuMark(item.commandId, item.startMark);
        }
    }
    // Keeps the order of ids. Comparing the result with a one-element list shows both that a
    // single item is marked and which one.
    std::vector<int> MarkedAmong(const std::vector<int>& ids) const {
        std::vector<int> marked;
        for (int id : ids) {
            if (platform.IsMarked(id)) marked.push_back(id);
        }
        return marked;
    }

    AppState state;
    ScriptedPlatform platform;
};

// The identifiers of a group are not consecutive: here 1042 to 1046 and 1057 to 1064. They have to
// be listed, not given as a range.
const std::vector<int> kBackgroundIds = {1042, 1043, 1057, 1058, 1059, 1060, 1044, 1062, 1063, 1064, 1045, 1046, 1061};
const std::vector<int> kLightIds = {1037, 1038, 1065, 1050, 1051, 1052, 1039, 1054, 1055, 1056, 1040, 1041, 1053};
// In the order of FilterIndex: 1031 is filter 0 and 1034 is filter 3.
const std::vector<int> kFilterIds = {1031, 1032, 1033, 1034};
const std::vector<int> kResolutionIds = {1047, 1048, 1049};

TEST_F(MenuCommands, RadioGroupsKeepExactlyOneMark) {
    // Dark Red takes the mark from Black, which has it at the start; choosing Black again must
    // then clear Dark Red.
    DispatchCommand(state, platform, 1059);  // Dark Red
    DispatchCommand(state, platform, 1042);  // Black
    EXPECT_EQ(MarkedAmong(kBackgroundIds), std::vector<int>{1042});

    DispatchCommand(state, platform, 1055);  // Pink Light
    EXPECT_EQ(MarkedAmong(kLightIds), std::vector<int>{1055});
    EXPECT_EQ(MarkedAmong(kBackgroundIds), std::vector<int>{1042}) << "groups are independent";

    DispatchCommand(state, platform, 1049);
    DispatchCommand(state, platform, 1048);
    EXPECT_EQ(MarkedAmong(kResolutionIds), std::vector<int>{1048});
    EXPECT_EQ(state.WallResolution, Res800);

    const std::vector<int> fogIds = {CommandIdOf(Action::SelectFog, static_cast<int>(FogPreset::Off)),
                                     CommandIdOf(Action::SelectFog, static_cast<int>(FogPreset::Light)),
                                     CommandIdOf(Action::SelectFog, static_cast<int>(FogPreset::Dense))};
    // Each number is both an index into fogIds and a FogPreset value, so fogIds must keep the
    // enum's order. The sequence changes the fog while it is on, turns it off, and turns it on
    // again from off.
    for (int preset : {2, 1, 0, 2}) {
        DispatchCommand(state, platform, fogIds[preset]);
        EXPECT_EQ(MarkedAmong(fogIds), std::vector<int>{fogIds[preset]});
        EXPECT_EQ(state.render.fog, FogOf(FogPreset(preset)));
        EXPECT_EQ(glIsEnabled(GL_FOG), preset != 0);
    }
}

TEST_F(MenuCommands, SwitchFilterWalksTheFiltersAndFollowsAMenuChoice) {
    // The index starts at 0, so the first step lands on filter 1, item 1032, and the fourth wraps,
    // 4 % 4 = 0, back to 1031.
    const std::vector<int> expected = {1032, 1033, 1034, 1031};
    for (int step = 0; step < 4; ++step) {
        DispatchCommand(state, platform, 1035);
        EXPECT_EQ(state.render.FilterIndex, (step + 1) % 4);
        EXPECT_EQ(MarkedAmong(kFilterIds), std::vector<int>{expected[step]});
    }
    // The menu choice sets the index to 2, and the next step must go on from there to 3, not from
    // where the earlier steps ended.
    DispatchCommand(state, platform, 1033);  // Linear/Nearest
    NextFilter(state.render, platform);      // the F key
    EXPECT_EQ(state.render.FilterIndex, 3);
    EXPECT_EQ(MarkedAmong(kFilterIds), std::vector<int>{1034});
}

TEST_F(MenuCommands, TogglesCarryTheirMarkWhileOn) {
    // Lighting is not among the start marks, so state and mark are both set by hand; command 1036
    // then has something to switch off.
    state.render.LightingOn = true;
    platform.SetMenuMark(1036, true);
    DispatchCommand(state, platform, 1030);
    EXPECT_TRUE(state.render.BlendingOn);
    EXPECT_TRUE(platform.IsMarked(1030));
    DispatchCommand(state, platform, 1030);
    EXPECT_FALSE(platform.IsMarked(1030));
    DispatchCommand(state, platform, 1036);
    EXPECT_FALSE(state.render.LightingOn);
    EXPECT_FALSE(platform.IsMarked(1036));
}

TEST_F(MenuCommands, ExitAsksTheWindowToCloseAndHelpSuspendsTheLoop) {
    DispatchCommand(state, platform, 1027);
    EXPECT_EQ(platform.closeRequests, 1);

    state.AppActive = true;
    // Starts as true, so it can only turn false if the callback ran while help was shown and found
    // the loop suspended. The callback holds a reference to this local and must not be called
    // after the test body.
    bool activeWhileShown = true;
    platform.whileHelpShown = [&] { activeWhileShown = state.AppActive; };
    DispatchCommand(state, platform, 1068);
    EXPECT_EQ(platform.helpShowings, 1);
    EXPECT_FALSE(activeWhileShown);
    EXPECT_TRUE(state.AppActive);
}

TEST_F(MenuCommands, ViewCommandsSwitchTheView) {
    DispatchCommand(state, platform, 1029);
    EXPECT_EQ(state.viewMode, ViewMode::HallwayView);
    DispatchCommand(state, platform, 1028);
    EXPECT_EQ(state.viewMode, ViewMode::WallView);
}

// The long corridor shows a wall straight ahead past the sheet's far distance, which the dense fog
// hides; the hallway item walks the bundled maze again, each viewer where it stood.
TEST_F(MenuCommands, TheLongCorridorShowsAFarWallThatTheFogHides) {
    ASSERT_TRUE(LoadWorldFiles(test::SourceDir(), state.maze));
    const std::size_t bundledQuads = state.maze.World.Quads.size();
    // Moves the hallway's viewer off its start, so it can be told from the corridor's fresh one
    // and recognised on the way back.
    state.viewer.ViewerZ = -2;
    state.textures = std::make_unique<TextureSlots>();
    // With pure red, any green or blue in the pixel comes from something other than the wall.
    BuildWallTextures(*state.textures, test::PictureOf(16, 16, [](int, int) { return test::Rgb{255, 0, 0}; }));
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    FrameBuffer window(320, 240);
    ASSERT_TRUE(window.Complete());
    platform.clientSize = {320, 240};
    // The pixel straight ahead, as 0xRRGGBB.
    const auto ahead = [&] {
        DrawView(state, platform);
        const Result<TGLBMP> frame = CaptureViewport();
        EXPECT_TRUE(frame);
        // ASSERT cannot be used in a lambda that returns a value. The 0 returned here would match
        // the fog check, but the EXPECT above has already failed the test.
        if (!frame) return 0u;
        const std::uint8_t* rgb = frame->At(160, 120);
        return static_cast<unsigned>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    };

    DispatchCommand(state, platform, CommandIdOf(Action::ShowLongCorridor));
    EXPECT_EQ(state.viewMode, ViewMode::HallwayView);
    EXPECT_EQ(state.viewer, Viewer{});
    // Must stop the test on failure, because the first rectangle is read next.
    ASSERT_EQ(state.maze.Bounds.Rects.size(), 1u);
    EXPECT_LE(state.maze.Bounds.Rects[0].Z1, -25.0f) << "a walk of at least 25 units";
    const unsigned seen = ahead();
    // The shift binds before the mask, so this is the red byte. A lower limit leaves room for the
    // wall to be dimmed.
    EXPECT_GT(seen >> 16 & 0xFF, 40u) << std::hex << seen;
    EXPECT_EQ(seen & 0xFFFF, 0u) << std::hex << seen;
    SelectFog(state.render, platform, FogPreset::Dense);
    EXPECT_EQ(ahead(), 0u) << "the dense fog ends before the far wall";

    // Now each view has its own position, -2 and -20, and each switch must bring back the right
    // one.
    state.viewer.ViewerZ = -20;
    DispatchCommand(state, platform, CommandIdOf(Action::ShowHallwayView));
    EXPECT_EQ(state.maze.World.Quads.size(), bundledQuads);
    EXPECT_EQ(state.viewer.ViewerZ, -2);
    DispatchCommand(state, platform, CommandIdOf(Action::ShowLongCorridor));
    EXPECT_EQ(state.viewer.ViewerZ, -20);
}

TEST_F(MenuCommands, ResolutionSetsTheWallProjectionWhateverTheView) {
    // A size set by the test, so the viewport can only match if the command read it from the
    // configuration.
    state.config.viewportwidth3 = 336;
    state.config.viewportheight3 = 704;
    state.viewMode = ViewMode::HallwayView;
    DispatchCommand(state, platform, 1049);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 336, 704}));
    EXPECT_EQ(state.WallResolution, Res1024);
    EXPECT_EQ(state.viewMode, ViewMode::HallwayView);
}

TEST_F(MenuCommands, UnknownIdentifiersDoNothing) {
    // A copy, compared after the loop.
    auto marksBefore = platform.marks;
    // Both ends of the identifier range are tried one step outside. 65536 + 1042 has low sixteen
    // bits that read as 1042, a known command, so identifiers have to be compared at full width.
    for (int id : {0, 1, kFirstCommandId - 1, kLastCommandId + 1, 65536 + 1042}) DispatchCommand(state, platform, id);
    EXPECT_EQ(platform.marks, marksBefore);
    EXPECT_EQ(platform.closeRequests, 0);
    EXPECT_EQ(platform.helpShowings, 0);
    EXPECT_EQ(state.render.FilterIndex, 0);
}

}  // namespace
}  // namespace quillane
