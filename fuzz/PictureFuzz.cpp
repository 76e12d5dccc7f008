// One reader of the format table, chosen when the target is built (QUILLANE_FUZZ_FORMAT is the
// format's index), fed straight from memory the way a picture file is loaded: the declared size
// is checked against the default pixel budget before the reader decodes anything.
#include <cstddef>
#include <cstdint>

#include "Checks.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr auto format = static_cast<quillane::PictureFormat>(QUILLANE_FUZZ_FORMAT);
    const quillane::PictureFormatInfo& info = quillane::FormatInfo(format);
    const quillane::Result<quillane::PictureDimensions> declared = info.dimensions({data, size});
    if (!declared || !quillane::CheckPixelBudget(*declared, quillane::kDefaultPixelBudget)) return 0;
    quillane::CheckLoadedPicture(info.decode({data, size}, {}));
    return 0;
}
