// The frames of one moving format of the format table (QUILLANE_FUZZ_FORMAT is the format's
// index), read from memory the way a picture file is opened: every frame in turn, then the loop
// again from its start and a frame asked for out of order. Each frame must be a whole canvas.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "Checks.h"
#include "imageio/FrameReader.h"
#include "imageio/PictureFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr auto format = static_cast<quillane::PictureFormat>(QUILLANE_FUZZ_FORMAT);
    const quillane::PictureFormatInfo& info = quillane::FormatInfo(format);
    const std::span<const std::uint8_t> kept(data, std::min<std::uint64_t>(size, info.contentBytes({data, size})));
    const quillane::Result<quillane::PictureDimensions> declared = info.dimensions(kept);
    if (!declared) return 0;
    // A budget well below the program's keeps each run short; its edge is what is being tried.
    quillane::PictureLimits limits;
    limits.pixelBudget = 4'000'000;
    if (!quillane::CheckPixelBudget(*declared, limits.pixelBudget)) return 0;
    quillane::PictureFile file{{kept.begin(), kept.end()}, format, *declared, {}, {}};
    quillane::Result<quillane::FrameReader> reader = quillane::FrameReader::FromFile(std::move(file), limits);
    if (!reader) return 0;
    const std::size_t count = reader->FrameCount();
    if (count == 0 || reader->Durations().size() != count) std::abort();
    const auto checkFrame = [&](const quillane::Result<quillane::TGLBMP>& frame) {
        quillane::CheckLoadedPicture(frame);
        if (frame && (frame->Width != declared->width || frame->Height != declared->height)) std::abort();
        return frame.ok();
    };
    for (std::size_t i = 0; i < count + 1; ++i)
        if (!checkFrame(reader->Next())) break;
    checkFrame(reader->Frame(count / 2));
    checkFrame(reader->Frame(0));
    return 0;
}
