/*
 * Gives access to frames in any order over a decoder that only moves forward or back to its start.
 * position_ follows the decoder's place, so the two must change together: Next advances both and
 * Rewind resets both. A position_ equal to FrameCount() marks a decoder that has to be rewound
 * before its next use. Memory running out while opening, decoding or rewinding comes back as a
 * failure, not an exception.
 */
#include "imageio/FrameReader.h"

#include <new>
#include <numeric>
#include <string>

namespace quillane {

namespace {

Failure OutOfMemory() {
    return Fail(FailureKind::OutOfMemory, "not enough memory");
}

}  // namespace

FrameReader::FrameReader(PictureFile file, std::unique_ptr<FrameDecoder> decoder)
    : file_(std::move(file)), decoder_(std::move(decoder)) {
    const std::span<const std::uint32_t> durations = decoder_->Durations();
    durations_.assign(durations.begin(), durations.end());
    // Whatever a lone frame declares, it gets 0, which makes LoopMs 0 and Moving false.
    if (durations_.size() == 1) durations_[0] = 0;
}

FrameReader::~FrameReader() = default;

Result<FrameReader> FrameReader::Open(const std::filesystem::path& file, const PictureLimits& limits) {
    Result<PictureFile> read = ReadPictureFile(file, limits);
    if (!read) return read.failure();
    return FromFile(std::move(*read), limits);
}

Result<FrameReader> FrameReader::FromFile(PictureFile file, const PictureLimits& limits) {
    try {
        const PictureFormatInfo& info = FormatInfo(file.format);
        if (info.openFrames == nullptr) {
            // Made before the move below, while `file` still holds the bytes the decoder is to
            // view.
            std::unique_ptr<FrameDecoder> still = StillFrames(file.bytes, info.decode, limits);
            return FrameReader(std::move(file), std::move(still));
        }
        Result<std::unique_ptr<FrameDecoder>> frames = info.openFrames(file.bytes, limits);
        if (!frames) return frames.failure();
        return FrameReader(std::move(file), std::move(*frames));
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

std::uint64_t FrameReader::LoopMs() const {
    return std::accumulate(durations_.begin(), durations_.end(), std::uint64_t{0});
}

// With durations 100, 50 and 200 the loop is 350: 470 ms becomes 120, less 100 leaves 20, which is
// under 50, so frame 1. A frame of duration 0 is passed over.
std::size_t FrameReader::FrameAt(std::uint64_t ms) const {
    const std::uint64_t loop = LoopMs();
    if (loop == 0) return 0;
    ms %= loop;
    for (std::size_t frame = 0; frame < durations_.size(); ++frame) {
        if (ms < durations_[frame]) return frame;
        ms -= durations_[frame];
    }
    return durations_.size() - 1;
}

Result<TGLBMP> FrameReader::Next() {
    if (position_ == FrameCount()) {
        if (Status rewound = Rewind(); !rewound) return rewound.failure();
    }
    try {
        Result<TGLBMP> frame = decoder_->Next();
        // A frame that fails leaves the decoder inside the file: the next ask starts again.
        if (!frame) {
            position_ = FrameCount();
            return frame;
        }
        ++position_;
        if (position_ == FrameCount()) {
            if (Status rewound = Rewind(); !rewound) return rewound.failure();
        }
        return frame;
    } catch (const std::bad_alloc&) {
        position_ = FrameCount();
        return OutOfMemory();
    }
}

Result<TGLBMP> FrameReader::Frame(std::size_t index) {
    if (index >= FrameCount()) return Fail("no frame " + std::to_string(index) + " of " + std::to_string(FrameCount()));
    // After a failed decode position_ is FrameCount(), so every valid index counts as earlier and
    // starts from a rewound decoder.
    if (index < position_) {
        if (Status rewound = Rewind(); !rewound) return rewound.failure();
    }
    // Skipped frames are decoded in full, since later ones may be drawn over them. `index` is at
    // most the last frame, so this loop cannot wrap round.
    while (position_ < index) {
        Result<TGLBMP> skipped = Next();
        if (!skipped) return skipped;
    }
    return Next();
}

Status FrameReader::Rewind() {
    try {
        if (Status rewound = decoder_->Rewind(); !rewound) return rewound;
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    position_ = 0;
    return {};
}

}  // namespace quillane
