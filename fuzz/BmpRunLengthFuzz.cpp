// The run-length decoder alone: the input's first bytes choose the coding (4 or 8 bits) and the
// picture's sides, the rest is the coded data behind a well-formed header and colour table, so
// every input reaches the runs, deltas and literal blocks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Checks.h"
#include "imageio/BmpCodec.h"

namespace {

void Put(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const bool fourBit = data[0] & 1;
    const std::uint32_t width = 1 + data[1] % 64, height = 1 + data[2] % 64;
    const std::uint32_t colours = fourBit ? 16 : 256;
    const std::size_t header = 14 + 40 + 4 * colours;
    std::vector<std::uint8_t> file(header);
    file[0] = 'B';
    file[1] = 'M';
    Put(file, 10, static_cast<std::uint32_t>(header), 4);
    Put(file, 14, 40, 4);
    Put(file, 18, width, 4);
    Put(file, 22, height, 4);
    Put(file, 26, 1, 2);
    Put(file, 28, fourBit ? 4 : 8, 2);
    Put(file, 30, fourBit ? 2 : 1, 4);
    file.insert(file.end(), data + 3, data + size);
    quillane::CheckLoadedPicture(quillane::DecodeBmp(file));
    return 0;
}
