#pragma once
#include "base/Platform.h"
#include "shell/AppState.h"

namespace quillane {

// View Options, Inspect Sheets: the inspect view (inspect/) shown with the program's state, its
// sheets drawn by the save commands' own drawing: format 3's three, or every resolution of the
// camera profile chosen.

// The sheets the view shows for the profile of the moment, described again only when the profile,
// a piece picture or the configuration has changed.
const InspectedSheets& SheetsToInspect(AppState& state);

// Arms the event zones again, as the wall view does, and shows the inspect view as it was last
// left (fitted the first time).
void ShowInspectView(AppState& state, Platform& platform);

// Draws one frame of the inspect view into the back buffer (DrawInspectFrame).
void DrawInspectView(AppState& state, Platform& platform);

// The mouse over the view, in the client area's pixels; ignored while another view is shown.
void InspectPointerMoved(AppState& state, Size client, int px, int py);
void InspectPointerLeft(AppState& state);
void InspectLeftButton(AppState& state, Size client, int px, int py, bool down);
void InspectWheel(AppState& state, Size client, int px, int py, int eighths);

// Whether the inspect view has something new to show; a frame drawn clears it.
bool InspectFrameWanted(AppState& state);

// Deletes what the view keeps on the GL context; the context must be current.
void ReleaseInspectDrawing(AppState& state);

}  // namespace quillane
