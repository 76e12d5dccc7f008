/*
 * Draws the current view and switches between views. state.viewMode steers both ResizeView and
 * DrawView, so the Show functions set it first and then pass on the platform's client size. A wall
 * sheet takes one of three paths: a camera profile's baked sheet, a palette's off-screen sheet, or
 * direct drawing from the wall textures. The hallway and the long corridor share one view mode;
 * WalkMaze decides which maze and viewer sit in state.maze and state.viewer, where drawing finds
 * them.
 */
#include "shell/Views.h"

#include <GL/gl.h>

#include <algorithm>
#include <optional>

#include "hallway/EventZones.h"
#include "shell/EngineViewing.h"
#include "hallway/HallwayScene.h"
#include "hallway/LongCorridor.h"
#include "shell/InspectSheets.h"
#include "shell/ProfileCommands.h"
#include "shell/SaveSheets.h"
#include "shell/StatusLine.h"
#include "shell/WallPicture.h"
#include "wallsheet/TransparencyCheckerboard.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

void ResizeView(AppState& state, int width, int height) {
    switch (state.viewMode) {
        case ViewMode::WallView:
            SetWallProjection(state.config, state.WallResolution, width, height);
            break;
        case ViewMode::HallwayView:
            ResizeHallway(width, height);
            break;
        // Sets its whole projection each frame, from the client size of the moment.
        case ViewMode::InspectView:
            state.inspect.model.frameWanted = true;
            break;
        case ViewMode::EngineView:
            break;
    }
}

namespace {

// A palette changes a sheet's pixels after it is drawn, so the view shows the sheet as a save
// writes it: drawn off-screen, read back, quantised, shown. False when that sheet cannot be had.
bool ShowSheetAsSaved(const AppState& state) {
    Result<TGLBMP> sheet = DrawSheetAsSaved(state, state.WallResolution);
    if (!sheet) return false;
    // An indexed sheet is expanded first and any other layout is moved through as it is, so the
    // one check below covers both.
    const Result<TGLBMP> shown = sheet->Layout == PixelLayout::Indexed ? ExpandIndexed(*sheet) : std::move(sheet);
    if (!shown) return false;
    ShowSheetPixels(*shown);
    return true;
}

// A camera profile's sheet of the current resolution, as a save writes it, shown at its size, or
// smaller in proportion where the window is smaller. False when the sheet cannot be had.
bool ShowProfileSheet(AppState& state, Size client) {
    const Result<const BakedSheet*> baked = ShownDesktopSheet(state, SavedSheetColours(state));
    if (!baked) return false;
    const TGLBMP& sheet = (*baked)->picture;
    // Owns the converted pixels of an indexed sheet; declared out here because `shown` may refer
    // to it until the function ends.
    std::optional<TGLBMP> expanded;
    if (sheet.Layout == PixelLayout::Indexed) {
        Result<TGLBMP> rgb = ExpandIndexed(sheet);
        if (!rgb) return false;
        expanded = std::move(*rgb);
    }
    const TGLBMP& shown = expanded ? *expanded : sheet;
    if (shown.Width <= 0 || shown.Height <= 0) return false;
    // Starting at 1.0 keeps a small sheet from being enlarged, and both axes share the factor. A
    // 1280 by 640 sheet in an 800 by 600 window gives min(1, 0.625, 0.9375) = 0.625, a viewport of
    // 800 by 400. A client size of zero leaves 1.0 instead of shrinking the sheet to nothing.
    double scale = 1.0;
    if (client.width > 0 && client.height > 0) {
        scale = std::min({1.0, static_cast<double>(client.width) / shown.Width,
                          static_cast<double>(client.height) / shown.Height});
    }
    glViewport(0, 0, static_cast<GLsizei>(shown.Width * scale), static_cast<GLsizei>(shown.Height * scale));
    ShowSheetPixels(shown);
    return true;
}

bool ShowWallSheet(AppState& state, Platform& platform) {
    if (state.profile.Camera()) return ShowProfileSheet(state, platform.ClientSize());
    // A palette sheet that cannot be had falls through to direct drawing, while a camera profile
    // has no such fallback. The textures are dereferenced here, so they must have been made by
    // then.
    return (state.palette && ShowSheetAsSaved(state)) ||
           DrawWallSheet(state.config, state.WallResolution, *SheetTextures(state), state.render.FilterIndex);
}

}  // namespace

void DrawView(AppState& state, Platform& platform) {
    ShowStatusLine(state, platform);
    switch (state.viewMode) {
        case ViewMode::WallView:
            if (!ShowWallSheet(state, platform)) {
                platform.ShowMessage("ERROR In creating GL Screen");
            } else if (ClearsToTransparent(state.render)) {
                DrawTransparencyCheckerboard();
            }
            break;
        case ViewMode::HallwayView:
            DrawHallway(state.maze, state.viewer, *state.textures, state.render.FilterIndex);
            if (ClearsToTransparent(state.render)) MakeFrameOpaque();
            break;
        case ViewMode::InspectView:
            DrawInspectView(state, platform);
            break;
        case ViewMode::EngineView:
            DrawEngineViewFrame(state, platform);
            break;
    }
}

void ShowWallView(AppState& state, Platform& platform) {
    RearmEventZones(state.maze);
    state.viewMode = ViewMode::WallView;
    const Size client = platform.ClientSize();
    ResizeView(state, client.width, client.height);
}

namespace {

void WalkMaze(AppState& state, bool corridor) {
    // Swapping twice undoes itself, so choosing the maze already walked must stop here or it would
    // bring back the other one.
    if (state.walkingCorridor == corridor) return;
    // Empty quads mean the corridor was not built yet; later visits find it, and its viewer, where
    // the swap left them.
    if (corridor && state.otherMaze.World.Quads.empty()) {
        state.otherMaze = LongCorridor();
        state.otherViewer = Viewer{};
    }
    std::swap(state.maze, state.otherMaze);
    std::swap(state.viewer, state.otherViewer);
    state.walkingCorridor = corridor;
}

}  // namespace

void ShowLongCorridor(AppState& state, Platform& platform) {
    WalkMaze(state, true);
    state.viewMode = ViewMode::HallwayView;
    const Size client = platform.ClientSize();
    ResizeView(state, client.width, client.height);
}

void ShowHallwayView(AppState& state, Platform& platform) {
    WalkMaze(state, false);
    state.viewMode = ViewMode::HallwayView;
    const Size client = platform.ClientSize();
    ResizeView(state, client.width, client.height);
}

}  // namespace quillane
