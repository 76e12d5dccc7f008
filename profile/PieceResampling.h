#pragma once
#include <optional>

#include "profile/PieceSheet.h"

namespace quillane {

// How much of a picture lands on each pixel of a piece: the picture's pixels that one pixel of the
// drawing steps over, the longer of its steps across and down (the scale OpenGL chooses a mipmap
// level by). Above 1 the picture is shrunk there and its detail is filtered away; below 1 it is
// enlarged and its pixels show as blocks or blur.
struct PictureScale {
    double least = 0;
    double most = 0;
};

// The least and the most of that scale over the pixels the piece's quads of `picture` cover, for a
// picture of `width` x `height` (its own pixels, before its texture is made); nothing when those
// quads cover no pixel. A camera profile's pieces are drawn in the view and copied to the sheet
// pixel for pixel; format 3's are drawn on the sheet through the sheet's own perspective.
std::optional<PictureScale> PieceScale(const PieceSheet& sheet, const SheetPiece& piece, PiecePicture picture,
                                       int width, int height);

}  // namespace quillane
