#include "cli/WallFrames.h"

#include "cli/RenderOptions.h"
#include "imageio/PictureLoader.h"

namespace quillane {

namespace fs = std::filesystem;

namespace {

std::string SizeText(PictureDimensions size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

}  // namespace

Result<WallFrames> WallFrames::Open(const fs::path& picture, const std::vector<fs::path>& sequence,
                                    std::optional<int> frameMs, const PictureLimits& limits) {
    // A sequence is the one wall of its run, so its renderer holds no picture yet: each frame can
    // take the run's memory while it is checked.
    PictureDimensions firstSize;
    for (const fs::path& file : sequence) {
        const Result<PictureFile> read = ReadPictureFile(file, limits);
        if (!read) return Fail(read.kind(), file.string() + ": " + read.error());
        if (file == sequence.front()) {
            firstSize = read->dimensions;
        } else if (read->dimensions.width != firstSize.width || read->dimensions.height != firstSize.height) {
            return Fail(file.string() + ": a frame of " + SizeText(read->dimensions) + " where the first, " +
                        sequence.front().string() + ", is " + SizeText(firstSize) +
                        "; the frames of one wall must all be of one size");
        }
        if (const Result<TGLBMP> decoded = DecodePictureFile(*read, limits); !decoded) {
            return Fail(decoded.kind(), file.string() + ": " + decoded.error());
        }
    }
    WallFrames frames;
    frames.sequence_ = !sequence.empty();
    frames.files_ = sequence.empty() ? std::vector<fs::path>{picture} : sequence;
    // A still picture shows for as long as it is shown: its one frame has no duration of its own.
    const std::uint32_t duration = static_cast<std::uint32_t>(frameMs.value_or(sequence.empty() ? 0 : kDefaultFrameMs));
    frames.durationsMs_.assign(frames.files_.size(), duration);
    return frames;
}

Result<SheetRenderer::LoadedPicture> WallFrames::Load(SheetRenderer& renderer, int frame,
                                                      const std::vector<Layer>& layers, const PictureLimits& limits) {
    const fs::path& file = files_[static_cast<std::size_t>(frame)];
    Result<SheetRenderer::LoadedPicture> loaded = renderer.LoadPicture(file, layers, limits);
    if (!loaded && sequence_) return Fail(loaded.kind(), file.string() + ": " + loaded.error());
    return loaded;
}

}  // namespace quillane
