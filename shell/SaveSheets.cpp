#include "shell/SaveSheets.h"

#include <filesystem>
#include <iterator>
#include <string_view>

#include "base/Paths.h"
#include "gl/FrameBuffer.h"
#include "gl/StateGuards.h"
#include "hallway/HallwayScene.h"
#include "shell/SheetNames.h"
#include "wallsheet/SheetCapture.h"
#include "wallsheet/WallResolutions.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

namespace fs = std::filesystem;

namespace {

const std::vector<FileFilter> kSaveFilters = {
    {"Bitmaps (*.bmp)", "*.bmp"},
    {"JPEG Image File (*.jpg)", "*.jpg"},
    {"PNG (*.png)", "*.png"},
};
constexpr const char* kSaveDefaultExtension = ".bmp";

fs::path QuickSaveFolder(const fs::path& root, int wallResolution) {
    return JoinFixedName(root, WallResolutionOf(wallResolution).quickSaveFolder);
}

bool CanDraw(const AppState& state) { return state.textures && state.CaptureImage; }

// Makes `wallResolution` current and writes its sheet, drawn off-screen at its exact size.
void SaveSheetOf(AppState& state, int wallResolution, const std::string& file) {
    state.WallResolution = wallResolution;
    if (!CanDraw(state)) return;
    RenderSheetToFile(state.config, wallResolution, *state.textures, state.render.FilterIndex, *state.CaptureImage,
                      file);
}

// The hallway frame at the client size, drawn off-screen; the window's viewport and projection
// are left as they were.
void SaveHallwayFrame(AppState& state, Size client, const std::string& file) {
    if (client.width <= 0 || client.height <= 0) return;
    ScopedViewportAndProjection keep;
    FrameBuffer target(client.width, client.height);
    if (!target.Complete()) return;
    ResizeHallway(client.width, client.height);
    DrawHallway(state.maze, state.viewer, *state.textures, state.render.FilterIndex);
    state.CaptureImage->SaveScreen(file);
}

}  // namespace

void SaveWallSheet(AppState& state, Platform& platform) {
    std::optional<std::string> chosen = platform.SavePictureDialog(kSaveFilters, kSaveDefaultExtension);
    if (!chosen || !CanDraw(state)) return;
    if (state.viewMode == ViewMode::HallwayView) {
        SaveHallwayFrame(state, platform.ClientSize(), *chosen);
    } else {
        SaveSheetOf(state, state.WallResolution, *chosen);
    }
}

void SaveAllResolutions(AppState& state, Platform& platform) {
    for (int wallResolution : kWallResolutionValues) {
        // The window is left with this sheet's viewport and projection whatever the answer.
        state.WallResolution = wallResolution;
        SetWallProjection(state.config, wallResolution, 0, 0);
        std::optional<std::string> chosen = platform.SavePictureDialog(kSaveFilters, kSaveDefaultExtension);
        if (chosen) SaveSheetOf(state, wallResolution, *chosen);
    }
}

void QuickSaveForAll(AppState& state, Platform&) {
    const fs::path root = QuickSaveRoot(state.ProgramDir);
    for (int wallResolution : kWallResolutionValues) {
        // One level only: without a Data folder beside the program nothing is made.
        std::error_code ignored;
        fs::create_directory(QuickSaveFolder(root, wallResolution), ignored);
    }
    const fs::path folder640 = QuickSaveFolder(root, Res640);
    std::optional<std::string> name =
        ChooseQuickSaveName(state.config, state.LoadedImageName, [&](const std::string& candidate) {
            std::error_code error;
            return fs::exists(folder640 / candidate, error);
        });
    if (!name) return;
    for (int wallResolution : kWallResolutionValues) {
        SaveSheetOf(state, wallResolution, (QuickSaveFolder(root, wallResolution) / *name).string());
    }
}

}  // namespace quillane
