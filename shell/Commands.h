#pragma once
#include <array>
#include <iterator>
#include <string_view>

#include "profile/CameraProjection.h"
#include "profile/Profile.h"
#include "profile/SheetMetadata.h"
#include "scene/Colours.h"
#include "scene/Fog.h"
#include "scene/TextureFilters.h"
#include "shell/MenuModel.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

// The popups of the menu bar, left to right.
enum class MenuPopup : int {
    File,
    Background,
    Blending,
    Filtering,
    Lighting,
    Fog,
    Resolution,
    Profile,
    ViewOptions,
    Help
};
inline constexpr int kPopupCount = 10;
inline constexpr auto kPopupCaptions =
    std::to_array<std::string_view>({"&File", "&Background", "Bl&ending", "&Filtering", "&Lighting", "F&og",
                                     "&Resolution", "&Profile", "&View Options", "&Help"});
static_assert(kPopupCaptions.size() == static_cast<int>(MenuPopup::Help) + 1);

// What a menu item does when chosen.
enum class Action {
    OpenSourceImage,
    SaveWallSheet,
    AddLayer,
    RemoveLayers,
    Exit,
    ShowWallView,
    ShowHallwayView,
    ShowInspectView,
    ToggleBlending,
    SelectFilter,
    NextFilter,
    ToggleLighting,
    SelectLightColour,
    SelectBackgroundColour,
    SelectTransparentBackground,
    SelectFog,
    SelectWallResolution,
    SaveAllResolutions,
    QuickSaveForAll,
    ShowHelp,
    UsePalette,
    NoPalette,
    ToggleLayersOnly,
    OpenRecentPicture,
    ShowLongCorridor,
    PauseFrames,
    StepFrame,  // by the argument's number of frames
    OpenMap,
    ShowEngineView,
    ToggleEngineSplit,
    SelectProfile,
    OpenProfile,
    OpenPiecePicture,    // the argument's PiecePicture
    SelectSheetMetadata  // the argument's MetadataChoice
};

// The Background group's choice after the colours.
inline constexpr int kTransparentBackgroundChoice = kColourCount;

// The Profile menu's choice of what the saves write beside each sheet: nothing, or its metadata in
// one of the formats `render --metadata-format` writes.
inline constexpr int kNoMetadataChoice = 0;
constexpr int MetadataChoice(MetadataFormat format) {
    return static_cast<int>(format) + 1;
}
constexpr MetadataFormat MetadataFormatOfChoice(int choice) {
    return static_cast<MetadataFormat>(choice - 1);
}

// Items of a radio group carry the mark one at a time; a toggle carries it while its setting is on.
enum class MarkGroup {
    None,
    Background,
    Filter,
    LightColour,
    Fog,
    Resolution,
    BlendingToggle,
    LightingToggle,
    PaletteToggle,
    LayersOnlyToggle,
    PauseToggle,
    EngineSplitToggle,
    Profile,
    SheetMetadata
};

// The lighting item is marked by the GL set-up, which switches lighting on, not by the menu itself.
enum class StartMark { No, Yes, SetByInitGL };

struct MenuCommand {
    int id;
    MenuPopup popup;
    std::string_view caption;  // "&" before the mnemonic letter
    Action action;
    int argument;  // the colour, filter index, fog preset or wall resolution the action takes; 0 otherwise
    MarkGroup group;
    StartMark startMark;
    int minScreenWidth;  // the item is offered only when screen_width is at least this
};

// File, Open Recent holds this many pictures.
inline constexpr int kRecentPictureCount = 10;
inline constexpr std::string_view kRecentSubmenuCaption = "Open Recen&t";

namespace menu_rows {
// The items of File, Open Recent: the nth picture of the recent list, named when the menu opens.
constexpr MenuCommand RecentItem(int id, std::string_view caption, int index) {
    return {id, MenuPopup::File, caption, Action::OpenRecentPicture, index, MarkGroup::None, StartMark::No, 0};
}
constexpr MenuCommand StepItem(int id, std::string_view caption, int frames) {
    return {id, MenuPopup::ViewOptions, caption, Action::StepFrame, frames, MarkGroup::None, StartMark::No, 0};
}
constexpr MenuCommand Plain(int id, MenuPopup popup, std::string_view caption, Action action, int minWidth = 0) {
    return {id, popup, caption, action, 0, MarkGroup::None, StartMark::No, minWidth};
}
constexpr MenuCommand Toggle(int id, MenuPopup popup, std::string_view caption, Action action, MarkGroup group,
                             StartMark mark) {
    return {id, popup, caption, action, 0, group, mark, 0};
}
constexpr MenuCommand BackgroundItem(int id, std::string_view caption, Colour colour, StartMark mark = StartMark::No) {
    return {id,
            MenuPopup::Background,
            caption,
            Action::SelectBackgroundColour,
            static_cast<int>(colour),
            MarkGroup::Background,
            mark,
            0};
}
constexpr MenuCommand TransparentItem(int id, std::string_view caption) {
    return {id,
            MenuPopup::Background,
            caption,
            Action::SelectTransparentBackground,
            kTransparentBackgroundChoice,
            MarkGroup::Background,
            StartMark::No,
            0};
}
constexpr MenuCommand LightItem(int id, std::string_view caption, Colour colour, StartMark mark = StartMark::No) {
    return {id,
            MenuPopup::Lighting,
            caption,
            Action::SelectLightColour,
            static_cast<int>(colour),
            MarkGroup::LightColour,
            mark,
            0};
}
constexpr MenuCommand FilterItem(int id, std::string_view caption, FilterIndex filter, StartMark mark = StartMark::No) {
    return {id, MenuPopup::Filtering, caption, Action::SelectFilter, static_cast<int>(filter), MarkGroup::Filter, mark,
            0};
}
constexpr MenuCommand FogItem(int id, std::string_view caption, FogPreset fog, StartMark mark = StartMark::No) {
    return {id, MenuPopup::Fog, caption, Action::SelectFog, static_cast<int>(fog), MarkGroup::Fog, mark, 0};
}
constexpr MenuCommand PiecePictureItem(int id, std::string_view caption, PiecePicture picture) {
    return {id,
            MenuPopup::File,
            caption,
            Action::OpenPiecePicture,
            static_cast<int>(picture),
            MarkGroup::None,
            StartMark::No,
            0};
}
// A built-in profile's item: its place among BuiltinProfiles (format 3 first, marked at start).
constexpr MenuCommand ProfileItem(int id, std::string_view caption, int builtin) {
    return {id,
            MenuPopup::Profile,
            caption,
            Action::SelectProfile,
            builtin,
            MarkGroup::Profile,
            builtin == 0 ? StartMark::Yes : StartMark::No,
            0};
}
constexpr MenuCommand MetadataItem(int id, std::string_view caption, int choice) {
    return {id,
            MenuPopup::Profile,
            caption,
            Action::SelectSheetMetadata,
            choice,
            MarkGroup::SheetMetadata,
            choice == kNoMetadataChoice ? StartMark::Yes : StartMark::No,
            0};
}
// The item of a wall resolution, from its row of the resolutions table; the first is marked at start.
constexpr MenuCommand ResolutionItem(int wallResolution) {
    const WallResolutionRow& row = WallResolutionOf(wallResolution);
    return {row.menuId,
            MenuPopup::Resolution,
            row.menuCaption,
            Action::SelectWallResolution,
            wallResolution,
            MarkGroup::Resolution,
            wallResolution == 1 ? StartMark::Yes : StartMark::No,
            row.minScreenWidth};
}
// The all-resolution saves are offered where every resolution is.
inline constexpr int kAllResolutionsMinWidth = WallResolutionOf(kWallResolutionCount).minScreenWidth;
// The Resolution menu's places after format 3's three, for a camera profile with more resolutions
// (up to the most a profile may have): hidden until such a profile names them, offered where the
// third is.
inline constexpr int kFirstProfileResolutionId = 1107;
inline constexpr int kProfileResolutionPlaces = static_cast<int>(kMaxProfileResolutions) - kWallResolutionCount;
constexpr MenuCommand ProfileResolutionItem(int place) {
    return {kFirstProfileResolutionId + place - kWallResolutionCount - 1,
            MenuPopup::Resolution,
            "Walls For Another Res",
            Action::SelectWallResolution,
            place,
            MarkGroup::Resolution,
            StartMark::No,
            kAllResolutionsMinWidth};
}
}  // namespace menu_rows

namespace menu_rows {
using enum MenuPopup;
using C = quillane::Colour;
using F = FilterIndex;
inline constexpr StartMark Marked = StartMark::Yes;

// The items before the resolution items, which the resolutions table adds.
inline constexpr MenuCommand kBeforeResolutions[] = {
    Plain(1025, File, "&Open", Action::OpenSourceImage),
    // The digit before the picture's name is the mnemonic.
    RecentItem(1079, "&1", 0),
    RecentItem(1080, "&2", 1),
    RecentItem(1081, "&3", 2),
    RecentItem(1082, "&4", 3),
    RecentItem(1083, "&5", 4),
    RecentItem(1084, "&6", 5),
    RecentItem(1085, "&7", 6),
    RecentItem(1086, "&8", 7),
    RecentItem(1087, "&9", 8),
    RecentItem(1088, "1&0", 9),
    Plain(1026, File, "&Save", Action::SaveWallSheet),
    Plain(1076, File, "Add &Layer…", Action::AddLayer),
    Plain(1077, File, "&Remove Layers", Action::RemoveLayers),
    // The map in cells the engine view walks.
    Plain(1093, File, "Open &Map…", Action::OpenMap),
    // A camera profile's floors, ceilings and doors.
    PiecePictureItem(1101, "Open &Floor Picture…", PiecePicture::Floor),
    PiecePictureItem(1102, "Open &Ceiling Picture…", PiecePicture::Ceiling),
    PiecePictureItem(1103, "Open &Door Picture…", PiecePicture::Door),
    // Marked while sheets are made in a palette's colours.
    Toggle(1071, File, "Use &Palette…", Action::UsePalette, MarkGroup::PaletteToggle, StartMark::No),
    Plain(1072, File, "&No Palette", Action::NoPalette),
    Plain(1027, File, "&Exit", Action::Exit),

    BackgroundItem(1042, "&Black", C::Black, Marked),
    BackgroundItem(1043, "Blue", C::Blue),
    BackgroundItem(1057, "Dark Blue", C::DarkBlue),
    BackgroundItem(1058, "Dark Green", C::DarkGreen),
    BackgroundItem(1059, "Dark Red", C::DarkRed),
    BackgroundItem(1060, "Gray", C::Gray),
    BackgroundItem(1044, "&Green", C::Green),
    BackgroundItem(1062, "&Mustard", C::Mustard),
    BackgroundItem(1063, "Pink", C::Pink),
    BackgroundItem(1064, "&Purple", C::Purple),
    BackgroundItem(1045, "&Red", C::Red),
    BackgroundItem(1046, "&White", C::White),
    BackgroundItem(1061, "&Yellow", C::Yellow),
    TransparentItem(1069, "&Transparent"),

    Toggle(1030, Blending, "&Switch On/Off = B (For Future Features)", Action::ToggleBlending,
           MarkGroup::BlendingToggle, StartMark::No),

    Plain(1035, Filtering, "&Switch Filter = F", Action::NextFilter),
    FilterItem(1031, "&Nearest/Nearest", F::NearestNearest, Marked),
    FilterItem(1032, "Nearest/Linear", F::NearestLinear),
    FilterItem(1033, "Linear/Nearest", F::LinearNearest),
    FilterItem(1034, "&Linear/Linear", F::LinearLinear),

    Toggle(1036, Lighting, "&Switch On/Off = L", Action::ToggleLighting, MarkGroup::LightingToggle,
           StartMark::SetByInitGL),
    LightItem(1037, "&Black Light", C::Black),
    LightItem(1038, "Blue Light", C::Blue),
    LightItem(1065, "Dark Blue Light", C::DarkBlue),
    LightItem(1050, "Dark Green Light", C::DarkGreen),
    LightItem(1051, "Dark Red Light", C::DarkRed),
    LightItem(1052, "Gray Light", C::Gray),
    LightItem(1039, "&Green Light", C::Green),
    LightItem(1054, "&Mustard Light", C::Mustard),
    LightItem(1055, "Pink Light", C::Pink),
    LightItem(1056, "&Purple Light", C::Purple),
    LightItem(1040, "&Red Light", C::Red),
    LightItem(1041, "&White Light", C::White, Marked),
    LightItem(1053, "&Yellow Light", C::Yellow),

    FogItem(1073, "&Off", FogPreset::Off, Marked),
    FogItem(1074, "&Light", FogPreset::Light),
    FogItem(1075, "&Dense", FogPreset::Dense),

    Plain(1067, Resolution, "&Quick Save For All", Action::QuickSaveForAll, kAllResolutionsMinWidth),
};
// The items after them.
inline constexpr MenuCommand kAfterResolutions[] = {
    Plain(1066, Resolution, "&Save In All Resolutions", Action::SaveAllResolutions, kAllResolutionsMinWidth),

    // The built-in profiles by their names, in BuiltinProfiles' order.
    ProfileItem(1096, "&vormhallow-3", 0),
    ProfileItem(1097, "&corridor-3x3", 1),
    ProfileItem(1098, "c&lassic-4x5", 2),
    ProfileItem(1099, "&deep-6x7", 3),
    Plain(1100, Profile, "&Open Profile…", Action::OpenProfile),
    // What every save (S, all resolutions, Q) writes beside each sheet, for every profile.
    MetadataItem(1104, "&No Metadata Beside Sheets", kNoMetadataChoice),
    MetadataItem(1105, "&Quillane JSON Beside Sheets", MetadataChoice(MetadataFormat::Quillane)),
    MetadataItem(1106, "&TexturePacker JSON Beside Sheets", MetadataChoice(MetadataFormat::TexturePacker)),

    Plain(1028, ViewOptions, "&Wall BMP View", Action::ShowWallView),
    Plain(1029, ViewOptions, "3D View &Hallway", Action::ShowHallwayView),
    Plain(1089, ViewOptions, "3D View Long &Corridor", Action::ShowLongCorridor),
    Plain(1070, ViewOptions, "&Inspect Sheets", Action::ShowInspectView),
    // Marked while sheets have the layers alone.
    Toggle(1078, ViewOptions, "&Layers Only", Action::ToggleLayersOnly, MarkGroup::LayersOnlyToggle, StartMark::No),
    // A moving picture's frames: marked while paused; a step pauses.
    Toggle(1090, ViewOptions, "&Pause Frames = P", Action::PauseFrames, MarkGroup::PauseToggle, StartMark::No),
    StepItem(1091, "Pre&vious Frame = ,", -1),
    StepItem(1092, "&Next Frame = .", 1),
    Plain(1094, ViewOptions, "&Engine View", Action::ShowEngineView),
    // Marked while the engine view has the 3D drawing of the same place beside it.
    Toggle(1095, ViewOptions, "Engine View &Split", Action::ToggleEngineSplit, MarkGroup::EngineSplitToggle,
           StartMark::No),

    Plain(1068, Help, "&About This Program", Action::ShowHelp),
};
}  // namespace menu_rows

inline constexpr std::size_t kMenuCommandCount = std::size(menu_rows::kBeforeResolutions) + kWallResolutionCount +
                                                 menu_rows::kProfileResolutionPlaces +
                                                 std::size(menu_rows::kAfterResolutions);

// Every menu item, in menu order: the one source of the menu bar, the command dispatch and the marks.
inline constexpr std::array<MenuCommand, kMenuCommandCount> kMenuCommands = [] {
    std::array<MenuCommand, kMenuCommandCount> rows{};
    std::size_t next = 0;
    for (const MenuCommand& row : menu_rows::kBeforeResolutions) rows[next++] = row;
    for (int wallResolution : kWallResolutionValues) rows[next++] = menu_rows::ResolutionItem(wallResolution);
    for (int place = kWallResolutionCount + 1; place <= static_cast<int>(kMaxProfileResolutions); ++place)
        rows[next++] = menu_rows::ProfileResolutionItem(place);
    for (const MenuCommand& row : menu_rows::kAfterResolutions) rows[next++] = row;
    return rows;
}();

inline constexpr int kFirstCommandId = 1025;
inline constexpr int kLastCommandId = kFirstCommandId + static_cast<int>(kMenuCommandCount) - 1;

namespace menu_checks {
constexpr bool IdsCoverTheRangeOnce() {
    std::array<int, kMenuCommands.size()> seen{};
    for (const MenuCommand& command : kMenuCommands) {
        if (command.id < kFirstCommandId || command.id > kLastCommandId) return false;
        if (seen[command.id - kFirstCommandId]++ != 0) return false;
    }
    return true;
}
constexpr bool PopupsInOrder() {
    for (std::size_t i = 1; i < kMenuCommands.size(); ++i) {
        if (kMenuCommands[i].popup < kMenuCommands[i - 1].popup) return false;
    }
    return true;
}
// Each colour once among the light items and once among the background items (with transparency
// after them), each filter once.
constexpr bool GroupCovers(MarkGroup group, int choices) {
    for (int choice = 0; choice < choices; ++choice) {
        int rows = 0;
        for (const MenuCommand& command : kMenuCommands) rows += command.group == group && command.argument == choice;
        if (rows != 1) return false;
    }
    return true;
}
}  // namespace menu_checks
static_assert(kMenuCommands.size() == kLastCommandId - kFirstCommandId + 1);
static_assert(menu_checks::IdsCoverTheRangeOnce());
static_assert(menu_checks::PopupsInOrder());
static_assert(menu_checks::GroupCovers(MarkGroup::Background, kColourCount + 1));
static_assert(menu_checks::GroupCovers(MarkGroup::LightColour, kColourCount));
static_assert(menu_checks::GroupCovers(MarkGroup::Filter, kFilterCount));
static_assert(menu_checks::GroupCovers(MarkGroup::Fog, kFogPresetCount));
static_assert(menu_checks::GroupCovers(MarkGroup::SheetMetadata, static_cast<int>(kMetadataFormats.size()) + 1));

// Whether the menu bar shows the item from the start: all but the Resolution menu's places beyond
// format 3's, which a camera profile with that many resolutions shows.
constexpr bool ShownAtStart(const MenuCommand& command) {
    return command.action != Action::SelectWallResolution || command.argument <= kWallResolutionCount;
}

// The row of a command identifier, or nullptr when no item has it.
const MenuCommand* FindCommand(int id);

// The identifier of the item that runs `action` with `argument`.
constexpr int CommandIdOf(Action action, int argument = 0) {
    for (const MenuCommand& command : kMenuCommands) {
        if (command.action == action && command.argument == argument) return command.id;
    }
    return 0;
}

// The menu bar for a configured screen width: the Resolution popup offers the 800 item from a
// width of 800 and the 1024 item and the all-resolution saves from 1024.
MenuBarModel BuildMenuBar(int screen_width);

}  // namespace quillane
