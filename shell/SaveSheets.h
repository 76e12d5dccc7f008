#pragma once
#include "base/Platform.h"
#include "shell/AppState.h"
#include "wallsheet/SheetCapture.h"

namespace quillane {

// The colours sheets are saved in: the palette in use, if any (the desktop does not dither).
SheetColours SavedSheetColours(const AppState& state);

// The sheet of `wallResolution` exactly as a save writes it (indexed in the palette's colours when
// one is in use, with alpha on a transparent background), drawn off-screen; the window's viewport
// and projection stay as they were. The failure says why there is no sheet.
Result<TGLBMP> DrawSheetAsSaved(const AppState& state, int wallResolution);

// Profile, No Metadata (Quillane JSON, TexturePacker JSON) Beside Sheets: what every save writes
// beside each sheet from now on, named by the menu's MetadataChoice.
void SelectSheetMetadata(AppState& state, Platform& platform, int choice);

// The three save commands, each writing the metadata asked for beside every sheet. Each failed
// file is shown in an "Error" box with the system's reason; the files written are named in a
// passing note in the window ("Saved walls1.bmp, walls1.json in ..."). The dialogs ask before
// replacing a file and never replace the open picture; the quick save also prints the files it
// wrote on standard output. The resolution the user chose stays current.
void SaveWallSheet(AppState& state, Platform& platform);
void SaveAllResolutions(AppState& state, Platform& platform);
void QuickSaveForAll(AppState& state, Platform& platform);

}  // namespace quillane
