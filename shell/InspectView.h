#pragma once
#include <memory>

#include "base/Platform.h"
#include "shell/InspectModel.h"

namespace quillane {

struct AppState;
class InspectDrawing;

// The inspect view: the 640, 800 and 1024 sheets of the open picture side by side, drawn by the
// code that saves them (off-screen, read back, then shown texel for pixel), with zoom, guides, the
// tile preview and a readout line. The sheets are drawn again only when what they are drawn from
// changes (the picture, a render setting, the configuration), never once a pass.
struct InspectState {
    InspectModel model;
    // What the view keeps on the GL context: the sheets as drawn, their textures, the lettering.
    // Made by the first frame; must go before the context does (ReleaseInspectDrawing).
    std::shared_ptr<InspectDrawing> drawing;
    // How many times the three sheets have been drawn off-screen: once per change of what they
    // are drawn from, never once a frame.
    int sheetDrawings = 0;
};

// View Options, Inspect Sheets: arms the event zones again, as the wall view does, and shows the
// inspect view as it was last left (fitted the first time).
void ShowInspectView(AppState& state, Platform& platform);

// Draws one frame of the inspect view into the back buffer, drawing the sheets again first when
// what they are drawn from has changed. A sheet that cannot be drawn keeps the one drawn last and
// is reported once.
void DrawInspectView(AppState& state, Platform& platform);

// The keys of the inspect view, read once a pass while it is shown.
void UpdateInspectView(AppState& state, Platform& platform);

// The mouse over the view, in the client area's pixels; ignored while another view is shown.
void InspectPointerMoved(AppState& state, Size client, int px, int py);
void InspectPointerLeft(AppState& state);
void InspectLeftButton(AppState& state, Size client, int px, int py, bool down);
void InspectWheel(AppState& state, Size client, int px, int py, int eighths);

// Whether the inspect view has something new to show; a frame drawn clears it.
bool InspectFrameWanted(const AppState& state);

// Deletes what the view keeps on the GL context; the context must be current.
void ReleaseInspectDrawing(AppState& state);

}  // namespace quillane
