#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "Checks.h"
#include "imageio/PngCodec.h"

// The reader takes a C stream, as it does for files; here the stream reads the input in memory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(
        fmemopen(const_cast<std::uint8_t*>(data), size, "rb"), &std::fclose);
    if (!stream) return 0;
    quillane::TGLBMP picture;
    quillane::CheckLoadedPicture(quillane::DecodePng(stream.get(), size, picture), picture);
    return 0;
}
