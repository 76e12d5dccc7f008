// One reader of the format table, chosen when the target is built (QUILLANE_FUZZ_FORMAT is the
// format's index), fed straight from memory.
#include <cstddef>
#include <cstdint>

#include "Checks.h"
#include "imageio/PictureFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr auto format = static_cast<quillane::PictureFormat>(QUILLANE_FUZZ_FORMAT);
    quillane::CheckLoadedPicture(quillane::FormatInfo(format).decode({data, size}));
    return 0;
}
