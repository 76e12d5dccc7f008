#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "hallway/TextureSlots.h"
#include "hallway/World.h"
#include "imageio/GLBMP.h"
#include "wallsheet/Config.h"

namespace quillane {

enum class ViewMode { WallView, HallwayView };

// Windows virtual-key codes, the indices of KeyState.
namespace vk {
inline constexpr int Escape = 27;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Letter(char upper) { return upper; }  // 'A'..'Z' are 65..90
}  // namespace vk

// True while the key is down; written only by the window's key handling.
using KeyState = std::array<bool, 256>;

struct RenderSettings {
    bool BlendingOn = false;
    bool LightingOn = false;
    int FilterIndex = 0;
};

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
