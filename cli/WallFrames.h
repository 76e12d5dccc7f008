#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/Result.h"
#include "cli/SheetRenderer.h"
#include "imageio/PictureLayers.h"
#include "imageio/PictureLimits.h"

namespace quillane {

// The frames of one wall as `render` draws them, one at a time: a still picture is one frame, the
// files of a sequence (--frames) are one frame each.
class WallFrames {
public:
    // The frames of `picture`, or when `sequence` is not empty, the frame files of the sequence
    // whose sheets are named after `picture`. Every frame lasts `frameMs`, when given, and
    // kDefaultFrameMs in a sequence otherwise. Every file of a sequence is read and decoded first,
    // so that a missing or damaged frame, one that is no picture or beyond the limits, or one of
    // another size than the first is refused before any sheet is written; the failure names the
    // file. A sequence must be the only wall its renderer draws.
    static Result<WallFrames> Open(const std::filesystem::path& picture,
                                   const std::vector<std::filesystem::path>& sequence, std::optional<int> frameMs,
                                   const PictureLimits& limits);

    int Count() const { return static_cast<int>(durationsMs_.size()); }
    // How long each frame is shown, in milliseconds, in order.
    const std::vector<std::uint32_t>& DurationsMs() const { return durationsMs_; }

    // Makes `frame` the renderer's picture, with `layers` laid over it. The failure says why, and
    // in a sequence names the frame's file.
    Result<SheetRenderer::LoadedPicture> Load(SheetRenderer& renderer, int frame, const std::vector<Layer>& layers,
                                              const PictureLimits& limits);

private:
    std::vector<std::filesystem::path> files_;  // the file of each frame
    bool sequence_ = false;
    std::vector<std::uint32_t> durationsMs_;
};

}  // namespace quillane
