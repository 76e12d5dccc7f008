#include "shell/Views.h"

#include "hallway/EventZones.h"
#include "hallway/HallwayScene.h"
#include "gl/StateGuards.h"
#include "shell/SaveSheets.h"
#include "wallsheet/TransparencyCheckerboard.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

void ResizeView(AppState& state, int width, int height) {
    if (state.viewMode == ViewMode::WallView) {
        SetWallProjection(state.config, state.WallResolution, width, height);
    } else {
        ResizeHallway(width, height);
    }
}

namespace {

// A palette changes a sheet's pixels after it is drawn, so the view shows the sheet as a save
// writes it: drawn off-screen, read back, quantised, shown. False when that sheet cannot be had.
bool ShowSavedSheet(const AppState& state) {
    Result<TGLBMP> sheet = [&] {
        ScopedViewportAndProjection keep;
        return RenderSheet(state.config, state.WallResolution, *state.textures, state.render.FilterIndex,
                           SheetLayout(state.render), SavedSheetColours(state));
    }();
    if (!sheet) return false;
    const Result<TGLBMP> shown = sheet->Layout == PixelLayout::Indexed ? ExpandIndexed(*sheet) : std::move(sheet);
    if (!shown) return false;
    ShowSheetPixels(*shown);
    return true;
}

}  // namespace

void DrawView(AppState& state, Platform& platform) {
    if (state.viewMode == ViewMode::WallView) {
        const bool shown = (state.palette && ShowSavedSheet(state)) ||
                           DrawWallSheet(state.config, state.WallResolution, *state.textures, state.render.FilterIndex);
        if (!shown) {
            platform.ShowMessage("ERROR In creating GL Screen");
        } else if (state.render.TransparentBackground) {
            DrawTransparencyCheckerboard();
        }
    } else {
        DrawHallway(state.maze, state.viewer, *state.textures, state.render.FilterIndex);
        if (state.render.TransparentBackground) MakeFrameOpaque();
    }
}

void ShowWallView(AppState& state, Platform& platform) {
    RearmEventZones(state.maze);
    state.viewMode = ViewMode::WallView;
    const Size client = platform.ClientSize();
    ResizeView(state, client.width, client.height);
}

void ShowHallwayView(AppState& state, Platform& platform) {
    state.viewMode = ViewMode::HallwayView;
    const Size client = platform.ClientSize();
    ResizeView(state, client.width, client.height);
}

}  // namespace quillane
