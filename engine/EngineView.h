#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "engine/CellMap.h"
#include "imageio/GLBMP.h"
#include "profile/PieceSheet.h"
#include "scene/Draw2D.h"

namespace quillane {

// The engine's own view of a place: the pieces of a camera profile's grid that the map puts there,
// cut from the baked sheet and laid at their screen rectangles in drawing order, mirrored where the
// profile says, as the engine draws its screen. Nothing is projected here: the pieces are the
// sheet's pixels, so a seam or a piece a pixel off shows as it will in the engine.

// Which of the sheet's pieces the engine draws for `place`, as indices into `sheet.pieces`, in
// drawing order. Each piece's cell (depth rows ahead, offset to the right) is looked up in the map
// from the viewer's cell and facing: a wall block shows its front and side walls; a door block
// shows the door where the profile has a door piece for the cell and a front wall elsewhere, and
// side walls; a floor cell shows its floor and ceiling tiles. What lies outside the map is wall.
std::vector<std::size_t> VisiblePieces(const PieceSheet& sheet, const CellMap& map, const MapPlace& place);

// A baked sheet as a texture, made once for each bake and drawn from for every frame. Needs a
// current GL context, also when it goes away.
class EngineSheetTexture {
public:
    // An indexed sheet is drawn in its palette's colours. Fails when the sheet is larger than the
    // context's textures may be.
    static Result<EngineSheetTexture> Make(const TGLBMP& sheet);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool HasAlpha() const { return alpha_; }
    void Bind() const { texture_.Bind(); }

private:
    EngineSheetTexture(FlatTexture texture, int width, int height, bool alpha)
        : texture_(std::move(texture)), width_(width), height_(height), alpha_(alpha) {}
    FlatTexture texture_;
    int width_, height_;
    bool alpha_;
};

// Draws the engine view into the current viewport, which shows the whole view (on screen a whole
// multiple of its size): black, then each of `visible` from the sheet texture, a texel to a view
// pixel. A sheet pixel of alpha 0 leaves what lies beneath; every other one is laid as it is, as
// the engine copies pixels. Sets every GL state it relies on and restores it afterwards.
void DrawEngineView(const PieceSheet& sheet, const EngineSheetTexture& texture, std::span<const std::size_t> visible);

// What `draw` draws into the current viewport, drawn in an off-screen frame of the view's size and
// read back as RGB; `what` names the drawing in the failure. Needs a current GL context.
Result<TGLBMP> CaptureOffScreen(const ProfileResolution& view, std::string_view what,
                                const std::function<void()>& draw);

// The same drawing in an off-screen frame buffer of the view's size, read back: the engine view
// without a display, pixel for pixel what the window shows at scale 1. Needs a current GL context.
Result<TGLBMP> ComposeEngineView(const PieceSheet& sheet, const EngineSheetTexture& texture,
                                 std::span<const std::size_t> visible);

}  // namespace quillane
