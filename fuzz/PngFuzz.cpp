#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "Checks.h"
#include "base/FileIO.h"
#include "imageio/PngCodec.h"

// The reader takes a C stream, as it does for files; here the stream reads the input in memory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const quillane::ReadStream stream(fmemopen(const_cast<std::uint8_t*>(data), size, "rb"));
    if (!stream) return 0;
    quillane::TGLBMP picture;
    quillane::CheckLoadedPicture(quillane::DecodePng(stream.get(), size, picture), picture);
    return 0;
}
