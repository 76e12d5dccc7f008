#pragma once
#include "base/Result.h"
#include "imageio/GLBMP.h"

namespace quillane {

// The sheet of a moving wall with its frames side by side (`--frames-as strip`): frame 0 on the
// left, each frame's sheet exactly as it would be written alone, the strip as tall as one sheet.
class FrameStrip {
public:
    // A strip for `count` frames of sheets like `sheet` (its size, layout and palette), all clear.
    static Result<FrameStrip> For(const TGLBMP& sheet, int count);

    // Copies `sheet` into the place of `frame`. The sheet must be like the one the strip was made for.
    void Place(int frame, const TGLBMP& sheet);

    TGLBMP Take() && { return std::move(strip_); }

private:
    explicit FrameStrip(TGLBMP strip) : strip_(std::move(strip)) {}
    TGLBMP strip_;
};

}  // namespace quillane
