#pragma once
#include <array>
#include <cstddef>

#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "profile/PieceSheet.h"
#include "profile/Profile.h"
#include "scene/RenderSettings.h"
#include "scene/TextureSlots.h"
#include "wallsheet/Config.h"
#include "wallsheet/SheetCapture.h"

namespace quillane {

// Baking a profile's sheet: every piece drawn by the same drawing as format 3's sheets (the wall
// textures under the four filter choices, the render settings' lighting, light colour, fog and
// blending, the off-screen frame of the sheet's size, the read-back, the palette), then laid into
// the sheet. A camera profile's piece is drawn through the profile's camera at its place in the
// engine's view and cut out at its screen rectangle: in a "packed" sheet each piece goes to its
// own rectangle and its gutter repeats its border pixels outwards; in a "view" sheet the pieces
// are drawn in the engine's order at their places in the view, as the engine shows them. Pieces
// the engine mirrors are drawn once, as their left twins. Format 3 is drawn exactly as RenderSheet
// draws it.

inline constexpr int kPiecePictureCount = static_cast<int>(PiecePicture::Door) + 1;

// The pictures the pieces are drawn with, one texture set a picture (wall, floor, ceiling, door),
// each under the four filter choices as the wall picture is (BuildWallTextures), so the filter the
// settings choose applies to every kind. A picture not given is not baked.
class PieceTextures {
public:
    // Makes `picture` the texture of `which` on the current context, replacing what it held.
    void Set(PiecePicture which, const TGLBMP& picture, WallAlpha alpha = WallAlpha::Dropped);
    // Deletes every texture, so their memory is free before the next pictures are made.
    void Release();
    // Deletes the textures of one picture (the wall's, before the next wall picture is made).
    void Release(PiecePicture which);
    bool Has(PiecePicture which) const { return held_[Index(which)]; }
    const TextureSlots& Slots(PiecePicture which) const { return slots_[Index(which)]; }
    std::array<bool, kPiecePictureCount> Held() const { return held_; }
    // The size of the picture `which` was made from (none while it is not held).
    Size PictureSize(PiecePicture which) const { return sizes_[Index(which)]; }

private:
    static std::size_t Index(PiecePicture which) { return static_cast<std::size_t>(which); }
    std::array<TextureSlots, kPiecePictureCount> slots_;
    std::array<bool, kPiecePictureCount> held_{};
    std::array<Size, kPiecePictureCount> sizes_{};
};

// The picture each kind of piece shows, indexed by PieceKind: fronts and sides the wall's, tiles
// and doors their own (a door also shows the wall picture, in its frame).
inline constexpr auto kKindPictures = std::to_array<PiecePicture>(
    {PiecePicture::Wall, PiecePicture::Wall, PiecePicture::Floor, PiecePicture::Ceiling, PiecePicture::Door});
static_assert(kKindPictures.size() == kPieceKindCount);

// Whether `held` has every picture a kind of piece needs: its own (kKindPictures), and for a door
// the wall picture of its frame.
bool KindHasPictures(PieceKind kind, const std::array<bool, kPiecePictureCount>& held);

// The profile with only the kinds that `held` has every picture for: the pieces a bake of those
// pictures makes, and the layout its sheet has (a kind left out takes no room in a packed sheet).
// Format 3 is left as it is (it draws the wall picture alone).
Profile ProfileWithPictures(const Profile& profile, const std::array<bool, kPiecePictureCount>& held);

// A baked sheet: its pieces (as PieceSheetOf gives them for the kinds baked) and its picture,
// RGB, or RGBA when the settings leave anything transparent, or indexed in the palette's colours.
struct BakedSheet {
    PieceSheet pieces;
    TGLBMP picture;
};

// Bakes the sheet of `resolution` (an index into the profile's resolutions) with the kinds whose
// pictures `textures` holds (ProfileWithPictures); `config` gives format 3 its layout and is not
// read for camera profiles. The current context must be in the program's initial state with
// `settings` applied (ApplyRenderSettings), as for RenderSheet; the settings' filter chooses the
// texture slot. Fails, saying why, when the sheet cannot be laid out, has no pieces, or cannot be
// drawn or read back.
Result<BakedSheet> BakeProfileSheet(const Profile& profile, std::size_t resolution, const AppConfig& config,
                                    const PieceTextures& textures, const RenderSettings& settings,
                                    const SheetColours& colours = {});

// The engine's view through a profile's camera as the projection, the model view the identity
// (eye space): a frustum whose sides pass through the view's edges, the line of sight meeting it at
// the camera's centre (the horizon's lens shift).
void SetCameraProjection(const CameraView& view, int viewWidth, int viewHeight);

// Draws one quad in eye space with its picture's texture under the filter `filterIndex`, its fog
// distance its depth before the eye: the drawing of every camera piece, and of the cells in 3D.
void DrawPieceQuad(const PieceQuad& quad, const PieceTextures& textures, int filterIndex);

// Repeats the border pixels of every baked piece outwards over its gutter of `gutter` pixels
// (clipped to the sheet), in any pixel layout, so a filter that reaches past a piece's edge finds
// the piece's own colours there.
void ExtrudeGutters(TGLBMP& sheet, const PieceSheet& pieces, int gutter);

}  // namespace quillane
