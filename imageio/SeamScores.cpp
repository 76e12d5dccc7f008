#include "imageio/SeamScores.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace quillane {

namespace {

// |dR| + |dG| + |dB| of two pixels.
unsigned ColourStep(const std::uint8_t* a, const std::uint8_t* b) {
    return static_cast<unsigned>(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]));
}

// The seam's summed step against the largest summed step inside, each a sum over `pixelsPerStep`
// pixels of three channels.
double Score(std::uint64_t seamSum, const std::vector<std::uint64_t>& insideSums, std::size_t pixelsPerStep) {
    if (insideSums.empty()) return 1.0;
    const std::uint64_t strongest = *std::max_element(insideSums.begin(), insideSums.end());
    const double perStep = 3.0 * static_cast<double>(pixelsPerStep);
    return (static_cast<double>(seamSum) / perStep + 1.0) / (static_cast<double>(strongest) / perStep + 1.0);
}

}  // namespace

SeamScores ScoreSeams(const TGLBMP& picture) {
    if (!picture.HasPicture() || picture.Width == 0 || picture.Height == 0 || picture.Layout == PixelLayout::Indexed) {
        return {};
    }
    const std::size_t width = picture.Width;
    const std::size_t height = picture.Height;
    const std::size_t stride = picture.Stride();
    const std::size_t pixelBytes = static_cast<std::size_t>(BytesPerPixel(picture.Layout));
    if (picture.Pixels.size() < stride * height) return {};

    // One pass over the rows: the steps between neighbouring columns summed down the picture,
    // and each row's step to the row after it summed across.
    std::vector<std::uint64_t> columnSteps(width - 1, 0);
    std::vector<std::uint64_t> rowSteps(height - 1, 0);
    std::uint64_t leftRightSeam = 0;
    std::uint64_t topBottomSeam = 0;
    for (std::size_t row = 0; row < height; ++row) {
        const std::uint8_t* pixels = picture.Pixels.data() + row * stride;
        const std::uint8_t* nextRow = picture.Pixels.data() + ((row + 1) % height) * stride;
        std::uint64_t toNextRow = 0;
        for (std::size_t column = 0; column < width; ++column) {
            const std::uint8_t* pixel = pixels + column * pixelBytes;
            toNextRow += ColourStep(pixel, nextRow + column * pixelBytes);
            if (column + 1 < width) columnSteps[column] += ColourStep(pixel, pixel + pixelBytes);
        }
        leftRightSeam += ColourStep(pixels + (width - 1) * pixelBytes, pixels);
        (row + 1 < height ? rowSteps[row] : topBottomSeam) += toNextRow;
    }
    return {Score(leftRightSeam, columnSteps, height), Score(topBottomSeam, rowSteps, width)};
}

}  // namespace quillane
