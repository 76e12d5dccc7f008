#pragma once
#include <optional>
#include <string>
#include <vector>

#include "base/PixelRect.h"
#include "base/Result.h"
#include "profile/CameraProjection.h"
#include "profile/Profile.h"
#include "profile/ProfileCells.h"
#include "wallsheet/Config.h"

namespace quillane {

// One piece of a sheet: what it is, where the engine draws it, where it lies on the sheet, and
// the quads that draw it.
struct SheetPiece {
    std::string name;
    PieceCell cell;
    int order = 0;  // the engine's drawing order, 0 first: far pieces before near ones
    // Where the engine draws it in its view (for format 3: the engine's offset of the piece and
    // its size, which the engine places from the viewport coordinate of the cell it draws).
    PixelRect screen;
    PixelRect sheet;  // where it lies on the sheet
    // The engine draws it as `twin` flipped left to right: it is not baked, and its sheet
    // rectangle is its twin's.
    bool mirrored = false;
    int twin = -1;  // index in the sheet's pieces, for a mirrored piece
    // In eye space, seen through the sheet's camera (format 3: the sheet's own perspective, whose
    // drawing stays SheetGeometry's); a mirrored piece's are its twin's reflected in x = 0.
    std::vector<PieceQuad> quads;
};

// The pieces of one resolution of a profile.
struct PieceSheet {
    ProfileResolution resolution;
    Size sheet;
    std::optional<CameraView> camera;  // a camera profile's; format 3 has none
    std::vector<SheetPiece> pieces;    // in drawing order
};

// The pieces of `resolution` (an index into the profile's resolutions). A camera profile's come
// from its camera and grid, skipping those no pixel's centre of the view falls in; format 3's
// from the engine's table and the configuration's quads (`config`, which camera profiles ignore).
// Fails when a packed sheet would be too large.
Result<PieceSheet> PieceSheetOf(const Profile& profile, std::size_t resolution, const AppConfig& config);

// What a pixel of a camera profile's baked sheet shows: the piece drawn there (its index in the
// sheet's pieces), the picture and its texture coordinates (as PieceCorner's s and t).
struct PieceTexel {
    int piece = 0;
    PiecePicture picture = PiecePicture::Wall;
    double s = 0;
    double t = 0;
};

// What the bake draws at the centre of sheet pixel (x, y) (rows downwards) of `sheet` laid out as
// `layout`: the quad drawn last there, or nothing where no quad is (a gutter, the background, a
// format-3 sheet). In a packed sheet a left piece also holds what its mirrored twin covers and it
// does not, as the bake adds it; that pixel is the twin's.
std::optional<PieceTexel> PieceTexelAt(const PieceSheet& sheet, enum SheetLayout layout, int x, int y);

}  // namespace quillane
