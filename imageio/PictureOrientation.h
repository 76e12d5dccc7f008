#pragma once

#include "imageio/GLBMP.h"

namespace quillane {

// The eight ways a camera stores a picture, as the EXIF Orientation tag numbers them: how the
// stored rows must be turned or mirrored to be seen upright.
enum class Orientation {
    Upright = 1,
    Mirrored = 2,            // left and right swapped
    UpsideDown = 3,          // turned half round
    MirroredUpsideDown = 4,  // top and bottom swapped
    Transposed = 5,          // mirrored along the top-left to bottom-right diagonal
    TurnedLeft = 6,          // stored a quarter turn to the left: shown turned a quarter right
    Transversed = 7,         // mirrored along the other diagonal
    TurnedRight = 8,         // stored a quarter turn to the right: shown turned a quarter left
};

// Whether a picture stored this way is shown with its width and height swapped.
bool SwapsSides(Orientation orientation);

// An RGB picture turned as viewers show a picture stored with `orientation`; other layouts are
// given back as they are. Fails when memory for the turned copy cannot be had.
Result<TGLBMP> ShowUpright(TGLBMP picture, Orientation orientation);

}  // namespace quillane
