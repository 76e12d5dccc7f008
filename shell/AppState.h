#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "base/KeyState.h"
#include "hallway/World.h"
#include "imageio/GLBMP.h"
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
    // The executable's folder; the maze files and the quick-save folders are joined to it.
    std::filesystem::path ProgramDir;
    // Created with the GL scene; every save reads the frame back through it.
    std::unique_ptr<TGLBMP> CaptureImage;
    // Made when the GL context exists.
    std::unique_ptr<TextureSlots> textures;
};

}  // namespace quillane
