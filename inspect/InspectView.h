#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "base/Platform.h"
#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "imageio/PaletteFile.h"
#include "inspect/InspectModel.h"
#include "scene/RenderSettings.h"
#include "wallsheet/Config.h"
#include "wallsheet/SheetCapture.h"

namespace quillane {

class InspectDrawing;

// The inspect view: the sheets of the open picture side by side (format 3's 640, 800 and 1024, or
// every resolution of a camera profile), drawn by the code that saves them (off-screen, read back,
// then shown texel for pixel), with zoom, guides, the tile preview and a readout line. The sheets
// are drawn again only when what they are drawn from changes (the picture, a render setting, the
// configuration, the profile), never once a pass.
struct InspectState {
    InspectModel model;
    // What the view keeps on the GL context: the sheets as drawn, their textures, the lettering.
    // Made by the first frame; must go before the context does (ReleaseInspectDrawing).
    std::shared_ptr<InspectDrawing> drawing;
    // How many times the sheets have been drawn off-screen: once per change of what they are
    // drawn from, never once a frame.
    int sheetDrawings = 0;
};

// What the view shows, as the program holds it at the moment of a frame.
struct InspectSource {
    // The sheets shown, their pieces and guides.
    const InspectedSheets& sheets;
    // What the sheets are drawn from: when any of these changes, they are drawn again.
    const AppConfig& config;
    const RenderSettings& render;
    SheetColours colours;
    // The wall picture (layers included) and how many times it has been made; none before the
    // first.
    std::shared_ptr<const TGLBMP> picture;
    unsigned pictureGeneration = 0;
    // Counts the changes of what else the sheets are drawn from: the profile and its pictures.
    unsigned sheetsGeneration = 0;
    // Whether sheets can be drawn yet (the wall textures exist).
    bool texturesMade = false;
    // The sheet at a place (InspectSheetPlace) exactly as a save writes it: the save commands' own
    // drawing.
    std::function<Result<TGLBMP>(int wallResolution)> drawSheet;
    // The place of the sheet Save saves, framed brighter than the others.
    int chosenResolution = Res640;
};

// The picture's size for the model; none before there is a picture.
InspectPicture PictureOf(const TGLBMP* picture);

// Draws one frame of the inspect view into the back buffer at the client size, drawing the sheets
// again first when what they are drawn from has changed. A sheet that cannot be drawn keeps the
// one drawn last and is reported once.
void DrawInspectFrame(InspectState& inspect, const InspectSource& source, Platform& platform);

// Whether the view has something new to show; a frame drawn clears it.
bool InspectFrameWanted(const InspectState& inspect, const InspectSource& source);

// Deletes what the view keeps on the GL context; the context must be current.
void ReleaseInspectDrawing(InspectState& inspect);

}  // namespace quillane
