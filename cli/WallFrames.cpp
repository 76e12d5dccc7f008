/*
 * Feeds a wall to a SheetRenderer one frame at a time, from a still picture, an animated picture
 * or a sequence of files, with layers over it. Open settles the source and the frame durations and
 * fails on the first file it cannot use; Load then turns a frame index into pixels. Which private
 * members Open filled decides the path Load takes, so the two must change together. Load alters
 * that state too: it gives the still file away, keeps a decoded wall and holds a memory
 * reservation between calls.
 */
#include "cli/WallFrames.h"

#include <algorithm>

#include "cli/RenderOptions.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"

namespace quillane {

namespace fs = std::filesystem;

namespace {

std::string SizeText(PictureDimensions size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

// Keeps the failure's kind, so a caller can still tell kinds apart once the path stands before the
// reason.
Failure NamingFile(const fs::path& file, const Failure& failure) {
    return Fail(failure.kind, file.string() + ": " + failure.reason);
}

Status CheckSequence(const std::vector<fs::path>& sequence, const PictureLimits& limits) {
    // A sequence is the one wall of its run, so its renderer holds no picture yet: each frame can
    // take the run's memory while it is checked.
    PictureDimensions firstSize;
    for (const fs::path& file : sequence) {
        const Result<PictureFile> read = ReadPictureFile(file, limits);
        if (!read) return NamingFile(file, read.failure());
        // The first frame sets the size and the others are held to it: after a first frame of 640
        // x 480, one of 640 x 400 is refused.
        if (file == sequence.front()) {
            firstSize = read->dimensions;
        } else if (read->dimensions.width != firstSize.width || read->dimensions.height != firstSize.height) {
            return Fail(file.string() + ": a frame of " + SizeText(read->dimensions) + " where the first, " +
                        sequence.front().string() + ", is " + SizeText(firstSize) +
                        "; the frames of one wall must all be of one size");
        }
        // The decoded picture is dropped at the end of this statement, so the check holds one
        // frame's pixels at a time; Load decodes the file again.
        if (const Result<TGLBMP> decoded = DecodePictureFile(*read, limits); !decoded) {
            return NamingFile(file, decoded.failure());
        }
    }
    return {};
}

}  // namespace

Result<WallFrames> WallFrames::Open(const fs::path& picture, const std::vector<fs::path>& sequence,
                                    std::optional<int> frameMs, const std::vector<Layer>& layers,
                                    const PictureLimits& limits) {
    WallFrames frames;
    frames.layers_ = layers;
    // The wall picture's own durations.
    std::vector<std::uint32_t> wallMs;
    if (!sequence.empty()) {
        if (Status checked = CheckSequence(sequence, limits); !checked) return checked.failure();
        frames.sequence_ = sequence;
        wallMs.assign(sequence.size(), static_cast<std::uint32_t>(kDefaultFrameMs));
    } else {
        Result<PictureFile> read = ReadPictureFile(picture, limits);
        if (!read) return read.failure();
        frames.orientation_ = read->orientation;
        if (FormatInfo(read->format).openFrames == nullptr) {
            frames.stillFile_ = std::move(*read);
            wallMs = {0};
        } else {
            Result<FrameReader> reader = FrameReader::FromFile(std::move(*read), limits);
            if (!reader) return reader.failure();
            wallMs.assign(reader->Durations().begin(), reader->Durations().end());
            frames.wallReader_ = std::move(*reader);
        }
    }
    // The layers' frames, kept only when one of them moves.
    std::vector<std::uint32_t> longestMs = wallMs;
    bool layersMove = false;
    for (const Layer& layer : layers) {
        Result<FrameReader> reader = FrameReader::Open(layer.file);
        if (!reader) return LayerFailure(layer, reader.error());
        // Strictly longer, so on a tie the durations already held stay. A wall of 4 frames under
        // two layers of 6 takes the first layer's 6 durations.
        if (reader->FrameCount() > longestMs.size())
            longestMs.assign(reader->Durations().begin(), reader->Durations().end());
        layersMove = layersMove || reader->Moving();
        frames.layerReaders_.push_back(std::move(*reader));
    }
    // An empty layerReaders_ is how Load knows that the layers stand still.
    if (!layersMove) frames.layerReaders_.clear();
    frames.durationsMs_ = longestMs;
    // A single frame keeps its own duration whatever frameMs says, so a still wall stays at 0.
    if (frameMs && longestMs.size() > 1) std::fill(frames.durationsMs_.begin(), frames.durationsMs_.end(), *frameMs);
    return frames;
}

// A still wall with still layers can be loaded only once, because its file is moved into the
// renderer.
Result<SheetRenderer::LoadedPicture> WallFrames::Load(SheetRenderer& renderer, int frame, const PictureLimits& limits) {
    const std::size_t index = static_cast<std::size_t>(frame);
    // A still picture, or a sequence's file, with still layers: the renderer reads the layers as
    // it always has.
    if (layerReaders_.empty() && stillFile_) return renderer.LoadPicture(std::move(*stillFile_), layers_, limits);
    if (layerReaders_.empty() && !sequence_.empty()) {
        const fs::path& file = sequence_[index];
        Result<SheetRenderer::LoadedPicture> loaded = renderer.LoadPicture(file, layers_, limits);
        if (!loaded) return NamingFile(file, loaded.failure());
        return loaded;
    }
    Result<TGLBMP> wall = Fail("no picture");
    if (!sequence_.empty()) {
        const fs::path& file = sequence_[index % sequence_.size()];
        // The last frame's reservation goes back before the next file is read, so the two frames
        // are not counted together.
        frameMemory_.Release();
        Result<PictureFile> read = ReadPictureFile(file, limits);
        if (!read) return NamingFile(file, read.failure());
        wall = DecodePictureFile(*read, limits);
        if (!wall) return NamingFile(file, wall.failure());
        frameMemory_ = std::move(read->memory);
    } else if (wallReader_) {
        // Past its last frame the wall starts again: with 4 frames, index 5 shows frame 1.
        wall = wallReader_->Frame(index % wallReader_->FrameCount());
    } else {
        if (!stillWall_) {
            Result<TGLBMP> decoded = DecodePictureFile(*stillFile_, limits);
            if (!decoded) return decoded.failure();
            stillWall_ = std::move(*decoded);
        }
        // A copy, since the picture is moved into the renderer below and the next frame needs it
        // again.
        wall = *stillWall_;
    }
    if (!wall) return wall.failure();
    std::vector<TGLBMP> layerPictures;
    for (std::size_t layer = 0; layer < layerReaders_.size(); ++layer) {
        FrameReader& reader = layerReaders_[layer];
        Result<TGLBMP> shown = reader.Frame(index % reader.FrameCount());
        if (!shown) return LayerFailure(layers_[layer], shown.error());
        layerPictures.push_back(std::move(*shown));
    }
    // Reached for an animated wall whose layers stand still or are absent; they are loaded anew
    // for each frame.
    if (layerReaders_.empty()) {
        Result<std::vector<TGLBMP>> loaded = LoadLayers(layers_);
        if (!loaded) return loaded.failure();
        layerPictures = std::move(*loaded);
    }
    return renderer.ShowPicture(std::move(*wall), orientation_, layers_, layerPictures);
}

}  // namespace quillane
