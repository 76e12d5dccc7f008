#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/FileWatch.h"
#include "base/KeyState.h"
#include "hallway/World.h"
#include "imageio/PaletteFile.h"
#include "imageio/PictureBudget.h"
#include "scene/RenderSettings.h"
#include "scene/TextureSlots.h"
#include "shell/InspectView.h"
#include "wallsheet/Config.h"

namespace quillane {

enum class ViewMode { WallView, HallwayView, InspectView };

// The program's shared state, in one place. Functions take what they need of it.
struct AppState {
    AppConfig config;
    WorldFiles maze;
    Viewer viewer;
    KeyState keys{};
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
    // The executable's folder; the maze files and the quick-save folders are joined to it.
    std::filesystem::path ProgramDir;
    // The palette sheets are made in (File, Use Palette), and its file; none at start.
    std::optional<ColourPalette> palette;
    std::filesystem::path paletteFile;
    // Made when the GL context exists.
    std::unique_ptr<TextureSlots> textures;
    // The wall picture the wall textures were last made from (TakeWallPicture), and how many
    // times they have been made: a view that keeps what it drew from them sees when they change.
    std::shared_ptr<const TGLBMP> wallPicture;
    unsigned wallPictureGeneration = 0;
    // The inspect view's zoom, position, toggles and what it keeps on the GL context.
    InspectState inspect;
    // The opened picture's file, read again whenever another program saves it.
    FileWatch pictureWatch;
    // Whether the watched picture's last failed load has been reported; a good load clears it.
    bool pictureFailureShown = false;
    // The most pixels the opened picture may have when it is read again: the default budget, or
    // the size the user agreed to open beyond it.
    std::uint64_t pictureBudget = kDefaultPixelBudget;
};

}  // namespace quillane
