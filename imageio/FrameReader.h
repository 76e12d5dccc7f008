#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "base/Result.h"
#include "imageio/FrameDecoder.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureLimits.h"
#include "imageio/PictureLoader.h"
#include "imageio/PictureSize.h"

namespace quillane {

// A picture file's frames, each a whole picture of the file's canvas with the time it is shown,
// decoded one at a time as they are asked for: what is held is the file's data, the canvas and a
// frame or two, whatever the number of frames. A still picture (BMP, JPEG, PNG, TGA, a GIF or
// WebP of one frame) is one frame of duration 0: it does not move. The frame count and every
// duration are known once the file is open, and all frames together are within the pixel budget.
//
// Frame 0 is the picture LoadPicture gives.
class FrameReader {
public:
    // Reads the file as ReadPictureFile does, refusing what it refuses, then the frames' count and
    // durations; a file whose frames together are more than the pixel budget is refused before
    // any is decoded.
    static Result<FrameReader> Open(const std::filesystem::path& file, const PictureLimits& limits = {});
    static Result<FrameReader> FromFile(PictureFile file, const PictureLimits& limits = {});

    FrameReader(FrameReader&&) noexcept = default;
    FrameReader& operator=(FrameReader&&) noexcept = default;
    ~FrameReader();

    std::size_t FrameCount() const { return durations_.size(); }
    bool Moving() const { return FrameCount() > 1; }
    // How long each frame is shown, in milliseconds; 0 for the one frame of a still picture.
    std::span<const std::uint32_t> Durations() const { return durations_; }
    // All frames once, in milliseconds.
    std::uint64_t LoopMs() const;
    // The frame shown `ms` milliseconds into the loop, which repeats for ever.
    std::size_t FrameAt(std::uint64_t ms) const;

    // The frame Next() gives.
    std::size_t Position() const { return position_; }
    // The frame at Position(), moving on to the one after it (after the last, the first again).
    Result<TGLBMP> Next();
    // Frame `index` (< FrameCount()): the frames after Position() are decoded on to it, an earlier
    // one from the first again; the one after it is then at Position().
    Result<TGLBMP> Frame(std::size_t index);
    // Back to the first frame.
    Status Rewind();

private:
    FrameReader(PictureFile file, std::unique_ptr<FrameDecoder> decoder);

    // Holds the bytes the decoder reads (a moved vector keeps its buffer) and the memory reserved.
    PictureFile file_;
    std::unique_ptr<FrameDecoder> decoder_;
    std::vector<std::uint32_t> durations_;
    std::size_t position_ = 0;
};

}  // namespace quillane
