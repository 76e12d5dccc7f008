#pragma once
#include <cstddef>
#include <span>

#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "profile/PieceSheet.h"
#include "profile/ProfileBake.h"
#include "profile/Profile.h"
#include "scene/RenderSettings.h"

namespace quillane {

// The engine view's companion: the same place drawn in 3D through the profile's camera, the cells
// themselves with the pictures the pieces are baked from, the nearest surface in front by the
// depth test. Where the pieces of the engine view are cut, laid or mirrored wrongly, the two differ.

// Draws the cells of `visible` (indices into `sheet.pieces`, as VisiblePieces gives them) into the
// current viewport, which shows the whole view: black, then every cell's own quads, a mirrored
// piece's cell at its true place with its picture the right way round. The current context must
// have `settings` applied (ApplyRenderSettings); the depth test and the model view are set here
// and left as they were.
void DrawCellsIn3D(const Profile& profile, const PieceSheet& sheet, std::span<const std::size_t> visible,
                   const PieceTextures& textures, const RenderSettings& settings);

// The same drawing in an off-screen frame of the view's size, read back as RGB.
Result<TGLBMP> ComposeCellsIn3D(const Profile& profile, const PieceSheet& sheet, std::span<const std::size_t> visible,
                                const PieceTextures& textures, const RenderSettings& settings);

// The share of pixels, 0 to 1, whose colour differs between two RGB pictures of one size (1 when
// their sizes differ).
double DifferingShare(const TGLBMP& a, const TGLBMP& b);

}  // namespace quillane
