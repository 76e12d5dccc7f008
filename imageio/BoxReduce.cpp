/*
 * Tiles a picture across and down, then shrinks the result by averaging square blocks of pixels.
 * The tiled picture is never built: remainders map each of its positions back to the source, so a
 * block may span the seam between two copies. Each row of blocks is summed per channel, then
 * divided into one output row.
 */
#include "imageio/BoxReduce.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quillane {

Result<TGLBMP> BoxReduced(const TGLBMP& picture, int shrink, int across, int down) {
    // Indexed pixels are refused because averaging palette indices would not average their
    // colours.
    if (!picture.HasPicture() || picture.Layout == PixelLayout::Indexed || shrink < 1 || across < 1 || down < 1) {
        return Fail("only an RGB or RGBA picture can be reduced, by a whole factor of 1 or more");
    }
    // Widened before multiplying, so the tiled size does not wrap at 32 bits.
    const std::uint64_t fullWidth = std::uint64_t{picture.Width} * static_cast<std::uint64_t>(across);
    const std::uint64_t fullHeight = std::uint64_t{picture.Height} * static_cast<std::uint64_t>(down);
    const auto block = static_cast<std::uint64_t>(shrink);
    // Rounds up to keep a partial last block: width 5 tiled twice is 10, and shrink 4 gives 13 / 4
    // = 3 blocks.
    Result<TGLBMP> reduced =
        BlankPicture((fullWidth + block - 1) / block, (fullHeight + block - 1) / block, picture.Layout);
    if (!reduced) return reduced;
    const int channels = BytesPerPixel(picture.Layout);
    // Sums of one row of blocks, filled a source row at a time so that memory is read in order.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(reduced->Width) * static_cast<std::size_t>(channels));
    for (std::uint32_t blockRow = 0; blockRow < reduced->Height; ++blockRow) {
        std::fill(sums.begin(), sums.end(), 0);
        // Rows counted from the top, as the blocks are.
        const std::uint64_t firstRow = std::uint64_t{blockRow} * block;
        const std::uint64_t rows = std::min(block, fullHeight - firstRow);
        for (std::uint64_t row = firstRow; row < firstRow + rows; ++row) {
            // Rows are stored bottom first, hence the flip: with height 4, tiled row 5 is row 1 of
            // the second copy, stored at 2.
            const auto sourceRow = static_cast<std::uint32_t>(picture.Height - 1 - row % picture.Height);
            for (std::uint64_t column = 0; column < fullWidth; ++column) {
                const std::uint8_t* pixel = picture.At(static_cast<std::uint32_t>(column % picture.Width), sourceRow);
                std::uint32_t* sum =
                    &sums[static_cast<std::size_t>(column / block) * static_cast<std::size_t>(channels)];
                for (int channel = 0; channel < channels; ++channel) sum[channel] += pixel[channel];
            }
        }
        std::uint8_t* out = reduced->At(0, reduced->Height - 1 - blockRow);
        for (std::uint32_t blockColumn = 0; blockColumn < reduced->Width; ++blockColumn) {
            // Edge blocks divide by the pixels they really cover, so they don't darken.
            const std::uint64_t columns = std::min(block, fullWidth - std::uint64_t{blockColumn} * block);
            const auto count = static_cast<std::uint32_t>(columns * rows);
            for (int channel = 0; channel < channels; ++channel) {
                const std::size_t at =
                    std::size_t{blockColumn} * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel);
                // Adding half the count rounds to nearest: 7 over 4 pixels gives 9 / 4 = 2, not 1.
                out[at] = static_cast<std::uint8_t>((sums[at] + count / 2) / count);
            }
        }
    }
    return reduced;
}

}  // namespace quillane
