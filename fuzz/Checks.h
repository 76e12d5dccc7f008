#pragma once
#include <cstdlib>

#include "imageio/GLBMP.h"

namespace quillane {

// What every reader promises about a picture it loaded; anything else is a finding.
inline void CheckLoadedPicture(bool loaded, const TGLBMP& picture) {
    if (!loaded) {
        if (picture.HasPicture()) std::abort();
        return;
    }
    const bool layoutHolds = (picture.BitsPerPixel == 24 || picture.BitsPerPixel == 32) && picture.Height > 0 &&
                             picture.Pixels.size() == picture.Stride() * static_cast<std::size_t>(picture.Height);
    if (!layoutHolds) std::abort();
}

}  // namespace quillane
