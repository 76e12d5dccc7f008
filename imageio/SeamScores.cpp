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

// One line of the picture (a row, or a column read across the rows) as `count` pixels `step`
// bytes apart.
struct Line {
    const std::uint8_t* first;
    std::size_t step;
    std::size_t count;
    const std::uint8_t* operator[](std::size_t index) const { return first + index * step; }
};

// The step between the pixels `before` and `after` (= before + 1, or 0 at the seam) of a line
// that repeats, measured past a line up to kSkippedLine pixels wide: the smallest colour step
// between a pixel at or just before `before` and one at or just after `after`, skipping at most
// kSkippedLine pixels in all, and never more than the line holds besides the two. Near the
// seam the pixels skipped lie across it, as they do on the wall.
unsigned StepPastThinLines(const Line& line, std::size_t before, std::size_t after) {
    unsigned smallest = ColourStep(line[before], line[after]);
    const std::size_t most = std::min(kSkippedLine, line.count - 2);
    for (std::size_t skipped = 1; skipped <= most; ++skipped) {
        for (std::size_t back = 0; back <= skipped; ++back) {
            const std::size_t from = before >= back ? before - back : before + line.count - back;
            const std::size_t ahead = after + skipped - back;
            const std::size_t to = ahead < line.count ? ahead : ahead - line.count;
            smallest = std::min(smallest, ColourStep(line[from], line[to]));
        }
    }
    return smallest;
}

// The score of one direction from the edges between its neighbouring columns (rows), each summed
// over `lines` rows (columns): edges[i] is the edge after column i, the last one the seam.
double Score(const std::vector<std::uint64_t>& edges, std::size_t lines) {
    if (edges.size() < 2) return 1.0;  // a picture one pixel wide meets itself
    const std::uint64_t strongest = *std::max_element(edges.begin(), edges.end() - 1);
    const double perStep = 3.0 * static_cast<double>(lines);
    return (static_cast<double>(edges.back()) / perStep + 1.0) / (static_cast<double>(strongest) / perStep + 1.0);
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
    const std::uint8_t* pixels = picture.Pixels.data();

    // Both directions read the pixels row after row, as they lie in memory: the edges between
    // columns a row at a time, those between rows a pair of rows (and the rows either side) at a
    // time.
    std::vector<std::uint64_t> columnEdges(width, 0);
    if (width >= 2) {
        for (std::size_t row = 0; row < height; ++row) {
            const Line line{pixels + row * stride, pixelBytes, width};
            for (std::size_t column = 0; column < width; ++column) {
                columnEdges[column] += StepPastThinLines(line, column, (column + 1) % width);
            }
        }
    }
    std::vector<std::uint64_t> rowEdges(height, 0);
    if (height >= 2) {
        for (std::size_t row = 0; row < height; ++row) {
            for (std::size_t column = 0; column < width; ++column) {
                const Line line{pixels + column * pixelBytes, stride, height};
                rowEdges[row] += StepPastThinLines(line, row, (row + 1) % height);
            }
        }
    }
    return {Score(columnEdges, height), Score(rowEdges, width)};
}

}  // namespace quillane
