#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/FileWatch.h"
#include "base/KeyState.h"
#include "hallway/World.h"
#include "imageio/PictureBudget.h"
#include "scene/RenderSettings.h"
#include "scene/TextureSlots.h"
#include "wallsheet/Config.h"

namespace quillane {

enum class ViewMode { WallView, HallwayView };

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
    // Made when the GL context exists.
    std::unique_ptr<TextureSlots> textures;
    // The opened picture's file, read again whenever another program saves it.
    FileWatch pictureWatch;
    // Whether the watched picture's last failed load has been reported; a good load clears it.
    bool pictureFailureShown = false;
    // The most pixels the opened picture may have when it is read again: the default budget, or
    // the size the user agreed to open beyond it.
    std::uint64_t pictureBudget = kDefaultPixelBudget;
};

}  // namespace quillane
