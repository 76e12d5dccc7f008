// One reader of the format table, chosen when the target is built (QUILLANE_FUZZ_FORMAT is the
// format's index), fed straight from memory the way a picture file is loaded: the declared size
// is checked against the default pixel budget before the reader decodes anything.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "Checks.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr auto format = static_cast<quillane::PictureFormat>(QUILLANE_FUZZ_FORMAT);
    const quillane::PictureFormatInfo& info = quillane::FormatInfo(format);
    // The loader keeps a file's bytes up to where its format says the picture's data ends.
    const std::span<const std::uint8_t> kept(data, std::min<std::uint64_t>(size, info.contentBytes({data, size})));
    const quillane::Result<quillane::PictureDimensions> declared = info.dimensions(kept);
    if (!declared || !quillane::CheckPixelBudget(*declared, quillane::kDefaultPixelBudget)) return 0;
    quillane::CheckLoadedPicture(info.decode(kept, {}));
    return 0;
}
