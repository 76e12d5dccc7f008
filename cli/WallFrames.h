#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/Result.h"
#include "cli/SheetRenderer.h"
#include "imageio/FrameReader.h"
#include "imageio/PictureLayers.h"
#include "imageio/PictureLimits.h"

namespace quillane {

// The frames of one wall as `render` draws them, one at a time. A wall moves when its picture file
// does (an animated GIF or WebP), when it is a sequence of files (--frames, one frame each), or
// when one of its layers is an animated file: the wall has as many frames as the longest of them,
// the shorter ones looping, and the durations of that longest one. A still picture with still
// layers is one frame, drawn as it always was.
class WallFrames {
public:
    // The frames of `picture` with `layers` over it, or when `sequence` is not empty, of the frame
    // files of the sequence whose sheets are named after `picture`. `frameMs`, when given, is every
    // frame's duration; a sequence's frames last kDefaultFrameMs otherwise. Every file of a
    // sequence is read and decoded first, so that a missing or damaged frame, one that is no
    // picture or beyond the limits, or one of another size than the first is refused before any
    // sheet is written; the failure names the file. An animated file beyond the limits is refused
    // by its declared frames before any is decoded.
    static Result<WallFrames> Open(const std::filesystem::path& picture,
                                   const std::vector<std::filesystem::path>& sequence, std::optional<int> frameMs,
                                   const std::vector<Layer>& layers, const PictureLimits& limits);

    int Count() const { return static_cast<int>(durationsMs_.size()); }
    // How long each frame is shown, in milliseconds, in order (0 for a still wall's one frame).
    const std::vector<std::uint32_t>& DurationsMs() const { return durationsMs_; }

    // Makes `frame` (frames are asked for in order) the renderer's picture, with the layers laid
    // over it. The failure says why, and in a sequence names the frame's file.
    Result<SheetRenderer::LoadedPicture> Load(SheetRenderer& renderer, int frame, const PictureLimits& limits);

private:
    // The picture's own frames: a sequence's files, or one picture file, read once and then either
    // handed to the renderer as it is (a still wall) or decoded frame by frame.
    std::vector<std::filesystem::path> sequence_;
    std::optional<PictureFile> stillFile_;
    std::optional<FrameReader> wallReader_;
    std::optional<TGLBMP> stillWall_;        // a still picture under moving layers, decoded once
    MemoryBudget::Reservation frameMemory_;  // what the sequence's frame shown holds
    Orientation orientation_ = Orientation::Upright;
    std::vector<Layer> layers_;
    // Each layer's frames, when any layer moves; the layers are read with the picture otherwise.
    std::vector<FrameReader> layerReaders_;
    std::vector<std::uint32_t> durationsMs_;
};

}  // namespace quillane
