#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/FileWatch.h"
#include "engine/CellMap.h"
#include "hallway/World.h"
#include "imageio/GLBMP.h"
#include "imageio/PaletteFile.h"
#include "imageio/PictureLayers.h"
#include "imageio/PictureLoader.h"
#include "inspect/InspectView.h"
#include "profile/SheetMetadata.h"
#include "scene/RenderSettings.h"
#include "shell/DesktopProfile.h"
#include "shell/Playback.h"
#include "shell/Redraw.h"
#include "wallsheet/Config.h"

namespace quillane {

struct TextureSlots;
struct EngineDrawing;

enum class ViewMode { WallView, HallwayView, InspectView, EngineView };

// The program's shared state, in one place. Functions take what they need of it. The keyboard's
// KeyState is not here: the window writes it and the main loop's pass reads it (keys/), and only
// the code that reads keys sees it.
struct AppState {
    AppState();
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    AppConfig config;
    // The maze the hallway walks and the viewer in it.
    WorldFiles maze;
    Viewer viewer;
    // Whether that is the long corridor (View Options, 3D View Long Corridor) rather than the
    // bundled maze; the other maze waits here, with where its viewer stood (the corridor's is
    // empty until it is first walked).
    bool walkingCorridor = false;
    WorldFiles otherMaze;
    Viewer otherViewer;
    RenderSettings render;
    ViewMode viewMode = ViewMode::WallView;
    int WallResolution = Res640;
    bool AppActive = false;
    std::string LoadedImageName = "wall1";
    // The picture opened last; empty while the bundled wall picture is shown. Save dialogs
    // offer names after it and never replace it.
    std::filesystem::path OpenPicture;
    // The extension of the sheet saved last through a dialog, offered again (".bmp" at first).
    std::string LastSaveExtension = ".bmp";
    // The metadata every save writes beside each sheet (Profile menu); none at start.
    std::optional<MetadataFormat> sheetMetadata;
    // The executable's folder; the maze files and the quick-save folders are joined to it.
    std::filesystem::path ProgramDir;
    // The palette sheets are made in (File, Use Palette), and its file; none at start.
    std::optional<ColourPalette> palette;
    std::filesystem::path paletteFile;
    // Made when the GL context exists.
    std::unique_ptr<TextureSlots> textures;
    // The wall picture as read (the opened one, or the bundled one), before any layer: the one
    // the layers are laid on again whenever a layer or the picture changes.
    TGLBMP pictureAsRead;
    // The layers laid over it, in order, with the pictures last read well from their files.
    std::vector<Layer> layers;
    std::vector<TGLBMP> layerPictures;
    // Where they lie on the wall picture now, with their sizes: what a sheet's metadata lists.
    std::vector<LaidLayer> laidLayers;
    // While Layers Only is on, the layers alone (what no layer covers clear): the texture the sheets
    // are drawn with then, while the hallway keeps the wall with its layers. None while it is off.
    std::unique_ptr<TextureSlots> layerTextures;
    // The picture the wall textures were last made from (TakeWallPicture), layers included, and how
    // many times they have been made: a view that keeps what it drew from them sees when they change.
    std::shared_ptr<const TGLBMP> wallPicture;
    unsigned wallPictureGeneration = 0;
    // The engine view's map in cells (the bundled one until File, Open Map), its file, where the
    // viewer stands in it, and whether the 3D drawing of the place is shown beside it. The map is
    // read when the view is first shown.
    CellMap engineMap;
    std::filesystem::path engineMapFile;
    MapPlace enginePlace;
    bool engineSplit = false;
    // What the engine view says in the status line, and what the line says now (shell/StatusLine.h).
    std::string engineStatus;
    std::string statusLineShown;
    // What the engine view keeps on the GL context: its pictures, the baked sheet and its texture.
    std::unique_ptr<EngineDrawing> engineDrawing;
    // The profile sheets are made for, and its file's watch.
    DesktopProfile profile;
    // The inspect view's zoom, position, toggles and what it keeps on the GL context.
    InspectState inspect;
    // The sheets it shows (SheetsToInspect) and what they were described from: the profile's
    // generation, the configuration and the piece pictures held.
    struct InspectedFrom {
        unsigned profileGeneration = 0;
        AppConfig config;
        std::array<bool, kPiecePictureCount> pictures{};
        bool operator==(const InspectedFrom&) const = default;
    };
    std::optional<InspectedFrom> inspectedFrom;
    InspectedSheets inspectedSheets;
    // The frames of those of the opened picture and its layers that move, and the clock they play by.
    Playback playback;
    // The opened picture's file and the layer files, read again whenever another program saves them.
    FileWatch pictureWatch;
    // Versions of watched files (the picture, a layer) that did not load, waiting to be reported:
    // the program saving one may only have paused. A good load of the file takes it off.
    BrokenVersions pictureFailures;
    // The opened picture once its layers have been reported not to fit it; they fit again, or are
    // taken off, and it is taken off.
    std::set<std::filesystem::path> failuresShown;
    // Whether the window needs a new frame.
    Redraw redraw;
    // The most pixels the opened picture may have when it is read again: the default budget, or
    // the size the user agreed to open beyond it.
    std::uint64_t pictureBudget = kDefaultPixelBudget;
};

}  // namespace quillane
