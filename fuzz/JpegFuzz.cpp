/*
 * Feeds each fuzzer input whole to the JPEG decoder and checks the resulting picture.
 */
#include <cstddef>
#include <cstdint>

#include "Checks.h"
#include "imageio/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quillane::TGLBMP picture;
    quillane::CheckLoadedPicture(quillane::DecodeJpeg({data, size}, picture), picture);
    return 0;
}
