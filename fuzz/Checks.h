#pragma once
#include <cstdlib>

#include "imageio/GLBMP.h"

namespace quillane {

// What every reader promises about a picture it loaded; anything else is a finding.
inline void CheckLoadedPicture(const Result<TGLBMP>& loaded) {
    if (!loaded) return;
    const TGLBMP& picture = *loaded;
    const bool layoutHolds = (picture.Layout == PixelLayout::Rgb || picture.Layout == PixelLayout::Rgba) &&
                             picture.Width > 0 && picture.Height > 0 &&
                             picture.Pixels.size() == picture.Stride() * std::size_t{picture.Height};
    if (!layoutHolds) std::abort();
}

}  // namespace quillane
